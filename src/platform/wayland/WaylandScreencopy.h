#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class WaylandConnection;
struct wl_output;
struct zwlr_screencopy_frame_v1;
struct zwlr_screencopy_manager_v1;

// One picture of every output through wlroots' screencopy protocol, for compositors whose
// desktop portal offers no screenshots. Frames are copied into shared memory of ours.
class WaylandScreencopy : public QObject
{
    Q_OBJECT
public:
    struct OutputImage
    {
        // The output's name ("HEADLESS-1", "DP-2"), as Qt names its screen.
        QString name;
        QImage image;
    };
    // Every output's image, or none when one of them could not be read.
    using Done = std::function<void(QList<OutputImage>)>;

    static constexpr int timeoutMilliseconds = 5000;
    // Larger frames than this are refused rather than mapped.
    static constexpr qint64 maximumFrameBytes = qint64(1) << 30;

    static bool isAvailable(const WaylandConnection &connection);
    // `done` runs once, on the main thread, never inside this call. The object deletes itself.
    static void capture(WaylandConnection &connection, Done done);

    ~WaylandScreencopy() override;

private:
    struct Frame;

    WaylandScreencopy(WaylandConnection &connection, Done done);
    void start();
    void copy(Frame &frame);
    void frameReady(Frame &frame);
    void finish(bool succeeded);

    static void onOutputName(void *data, wl_output *output, const char *name);
    static void onBuffer(void *data, zwlr_screencopy_frame_v1 *frame, uint32_t format,
                         uint32_t width, uint32_t height, uint32_t stride);
    static void onBufferDone(void *data, zwlr_screencopy_frame_v1 *frame);
    static void onFlags(void *data, zwlr_screencopy_frame_v1 *frame, uint32_t flags);
    static void onReady(void *data, zwlr_screencopy_frame_v1 *frame, uint32_t, uint32_t, uint32_t);
    static void onFailed(void *data, zwlr_screencopy_frame_v1 *frame);

    WaylandConnection &m_connection;
    Done m_done;
    zwlr_screencopy_manager_v1 *m_manager = nullptr;
    std::vector<std::unique_ptr<Frame>> m_frames;
    QTimer m_timeout;
};
