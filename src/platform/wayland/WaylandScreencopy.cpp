#include "platform/wayland/WaylandScreencopy.h"

#include "platform/wayland/WaylandConnection.h"

#include "wlr-screencopy-unstable-v1-client.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

struct WaylandScreencopy::Frame
{
    WaylandScreencopy *owner = nullptr;
    wl_output *output = nullptr;
    zwlr_screencopy_frame_v1 *frame = nullptr;
    QString name;
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    bool hasSharedMemoryBuffer = false;
    bool isCopying = false;
    bool isYInverted = false;
    wl_buffer *buffer = nullptr;
    void *pixels = MAP_FAILED;
    size_t size = 0;
    QImage image;

    ~Frame()
    {
        if (frame)
            zwlr_screencopy_frame_v1_destroy(frame);
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels != MAP_FAILED)
            munmap(pixels, size);
        if (output)
            wl_output_release(output);
    }
};

namespace {

// The layouts a compositor offers in shared memory, as Qt reads them on a little-endian machine.
QImage::Format imageFormat(uint32_t format)
{
    switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
        return QImage::Format_ARGB32;
    case WL_SHM_FORMAT_XRGB8888:
        return QImage::Format_RGB32;
    case WL_SHM_FORMAT_ABGR8888:
        return QImage::Format_RGBA8888;
    case WL_SHM_FORMAT_XBGR8888:
        return QImage::Format_RGBX8888;
    default:
        return QImage::Format_Invalid;
    }
}

void onOutputGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
                      const char *, const char *, int32_t)
{ }
void onOutputMode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t) { }
void onOutputDone(void *, wl_output *) { }
void onOutputScale(void *, wl_output *, int32_t) { }
void onOutputDescription(void *, wl_output *, const char *) { }
void onDamage(void *, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t, uint32_t) { }
void onLinuxDmabuf(void *, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t) { }

} // namespace

bool WaylandScreencopy::isAvailable(const WaylandConnection &connection)
{
    return connection.globalVersion(zwlr_screencopy_manager_v1_interface.name) > 0
        && connection.globalVersion(wl_shm_interface.name) > 0
        && connection.globalVersion(wl_output_interface.name) >= 3;
}

void WaylandScreencopy::capture(WaylandConnection &connection, Done done)
{
    auto *screencopy = new WaylandScreencopy(connection, std::move(done));
    QTimer::singleShot(0, screencopy, &WaylandScreencopy::start);
}

WaylandScreencopy::WaylandScreencopy(WaylandConnection &connection, Done done)
    : m_connection(connection)
    , m_done(std::move(done))
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(false); });
}

WaylandScreencopy::~WaylandScreencopy()
{
    m_frames.clear();
    if (m_manager)
        zwlr_screencopy_manager_v1_destroy(m_manager);
    m_connection.flush();
}

void WaylandScreencopy::start()
{
    if (!isAvailable(m_connection))
        return finish(false);
    m_manager = static_cast<zwlr_screencopy_manager_v1 *>(
        m_connection.bind(zwlr_screencopy_manager_v1_interface, 3));
    // Outputs of version 4 name themselves before any frame event arrives on the connection.
    static const wl_output_listener outputListener = {
        .geometry = &onOutputGeometry,
        .mode = &onOutputMode,
        .done = &onOutputDone,
        .scale = &onOutputScale,
        .name = &onOutputName,
        .description = &onOutputDescription,
    };
    static const zwlr_screencopy_frame_v1_listener frameListener = {
        .buffer = &onBuffer,
        .flags = &onFlags,
        .ready = &onReady,
        .failed = &onFailed,
        .damage = &onDamage,
        .linux_dmabuf = &onLinuxDmabuf,
        .buffer_done = &onBufferDone,
    };
    for (void *proxy : m_connection.bindAll(wl_output_interface, 4)) {
        auto frame = std::make_unique<Frame>();
        frame->owner = this;
        frame->output = static_cast<wl_output *>(proxy);
        wl_output_add_listener(frame->output, &outputListener, frame.get());
        frame->frame = zwlr_screencopy_manager_v1_capture_output(m_manager, 0, frame->output);
        zwlr_screencopy_frame_v1_add_listener(frame->frame, &frameListener, frame.get());
        m_frames.push_back(std::move(frame));
    }
    if (m_frames.empty())
        return finish(false);
    m_connection.flush();
    m_timeout.start(timeoutMilliseconds);
}

void WaylandScreencopy::copy(Frame &frame)
{
    if (frame.isCopying)
        return;
    frame.isCopying = true;
    const qint64 size = qint64(frame.stride) * frame.height;
    const bool isSane = frame.hasSharedMemoryBuffer && frame.width > 0 && frame.height > 0
        && frame.width <= 32768 && frame.height <= 32768 && frame.stride >= frame.width * 4
        && size <= maximumFrameBytes && imageFormat(frame.format) != QImage::Format_Invalid;
    wl_shm *shm = isSane ? static_cast<wl_shm *>(m_connection.bind(wl_shm_interface, 1)) : nullptr;
    if (!shm)
        return finish(false);
    const int fd = memfd_create("brimlark-screencopy", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        if (fd >= 0)
            ::close(fd);
        wl_shm_destroy(shm);
        return finish(false);
    }
    frame.size = size_t(size);
    frame.pixels = mmap(nullptr, frame.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (frame.pixels != MAP_FAILED) {
        wl_shm_pool *pool = wl_shm_create_pool(shm, fd, int32_t(size));
        frame.buffer =
            wl_shm_pool_create_buffer(pool, 0, int32_t(frame.width), int32_t(frame.height),
                                      int32_t(frame.stride), frame.format);
        wl_shm_pool_destroy(pool);
        zwlr_screencopy_frame_v1_copy(frame.frame, frame.buffer);
    }
    ::close(fd);
    wl_shm_destroy(shm);
    if (frame.pixels == MAP_FAILED)
        return finish(false);
    m_connection.flush();
}

void WaylandScreencopy::frameReady(Frame &frame)
{
    const QImage shared(static_cast<const uchar *>(frame.pixels), int(frame.width),
                        int(frame.height), qsizetype(frame.stride), imageFormat(frame.format));
    // A deep copy: the shared memory goes with the frame.
    frame.image = frame.isYInverted ? shared.mirrored(false, true) : shared.copy();
    for (const std::unique_ptr<Frame> &each : m_frames) {
        if (each->image.isNull())
            return;
    }
    finish(true);
}

void WaylandScreencopy::finish(bool succeeded)
{
    m_timeout.stop();
    QList<OutputImage> images;
    if (succeeded) {
        for (const std::unique_ptr<Frame> &frame : m_frames)
            images.append({ frame->name, frame->image });
    }
    m_frames.clear();
    if (Done done = std::exchange(m_done, nullptr))
        done(std::move(images));
    deleteLater();
}

void WaylandScreencopy::onOutputName(void *data, wl_output *, const char *name)
{
    static_cast<Frame *>(data)->name = QString::fromUtf8(name).left(256);
}

void WaylandScreencopy::onBuffer(void *data, zwlr_screencopy_frame_v1 *, uint32_t format,
                                 uint32_t width, uint32_t height, uint32_t stride)
{
    auto *frame = static_cast<Frame *>(data);
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->stride = stride;
    frame->hasSharedMemoryBuffer = true;
    // Before version 3 the buffer event is the only one: copy at once.
    if (zwlr_screencopy_frame_v1_get_version(frame->frame) < 3)
        frame->owner->copy(*frame);
}

void WaylandScreencopy::onBufferDone(void *data, zwlr_screencopy_frame_v1 *)
{
    auto *frame = static_cast<Frame *>(data);
    frame->owner->copy(*frame);
}

void WaylandScreencopy::onFlags(void *data, zwlr_screencopy_frame_v1 *, uint32_t flags)
{
    static_cast<Frame *>(data)->isYInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

void WaylandScreencopy::onReady(void *data, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t,
                                uint32_t)
{
    auto *frame = static_cast<Frame *>(data);
    frame->owner->frameReady(*frame);
}

void WaylandScreencopy::onFailed(void *data, zwlr_screencopy_frame_v1 *)
{
    static_cast<Frame *>(data)->owner->finish(false);
}
