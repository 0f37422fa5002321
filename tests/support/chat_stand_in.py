#!/usr/bin/env python3
"""A scripted local stand-in for an OpenAI-compatible chat-completions server.

It serves HTTPS on 127.0.0.1 with a certificate for 127.0.0.1, ::1 and localhost, signed by a
CA that it creates with openssl in --dir (ca.pem there is what a client must trust). With
--plain it serves plain HTTP instead.

On start it prints one JSON line, {"port": N, "ca": PATH}, then reads commands from standard
input, one JSON object a line, and answers each with one JSON line on standard output:

  {"op": "enqueue", "response": SCRIPT}       answer the next request with SCRIPT
  {"op": "enqueue", "response": SCRIPT, "path": PATH}
                                             answer the next request for PATH (such as
                                             "/v1/models") with SCRIPT; a request takes the
                                             first script for its path, else the first one
                                             enqueued without a path
  {"op": "clear_scripts"}                    drop the scripts not used yet
  {"op": "requests"}                         every request received so far, with
                                             "received_at", the time.monotonic() of its
                                             last byte; one that was answered in full has
                                             "answered_at", the same of the answer's last byte
  {"op": "wait_requests", "count": N, "timeout": S}
  {"op": "wait_closed", "request": I, "timeout": S}
                                             wait until the client closed the connection
                                             that carried request I (0-based)
  {"op": "tls_failures"}                     how many TLS handshakes failed

It stops when standard input closes. A SCRIPT is an object:

  status     HTTP status (default 200); 0 closes the connection without any answer
  head_delay seconds of silence before the status line (watching for the client to close)
  content_length   with framing "length": the announced length, if not that of the steps
  headers    extra response headers {name: value}; Content-Type defaults to text/event-stream
  framing    "chunked" (default), "length" (Content-Length) or "close" (body ends at close)
  steps      list of {"send": TEXT} (UTF-8), {"send_hex": HEX}, either with "split_at": [byte
             offsets] to write the pieces separately with a short pause, or with "repeat": N
             to send the bytes N times over (a flood, written in large pieces), {"sleep": S},
             {"stall": S} (silence, watching for the client to close) or {"disconnect": true}
             (close at once, without finishing the body)

A request without a scripted answer gets status 500 and is marked "unscripted" in the log.
"""

import argparse
import json
import os
import select
import socket
import ssl
import subprocess
import sys
import threading
import time

PIECE_PAUSE = 0.05


def make_certificates(directory):
    ca_key = os.path.join(directory, "ca.key")
    ca_pem = os.path.join(directory, "ca.pem")
    key = os.path.join(directory, "server.key")
    csr = os.path.join(directory, "server.csr")
    pem = os.path.join(directory, "server.pem")
    extensions = os.path.join(directory, "server.ext")
    if os.path.exists(pem):
        return ca_pem, pem, key
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]

    def openssl(*arguments):
        subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    openssl("req", "-x509", *ec, "-keyout", ca_key, "-out", ca_pem, "-days", "2",
            "-subj", "/CN=Brimlark Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(extensions, "w") as file:
        file.write("subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost\n"
                   "basicConstraints=CA:FALSE\n"
                   "keyUsage=critical,digitalSignature\n"
                   "extendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
            "-out", pem, "-days", "2", "-extfile", extensions)
    return ca_pem, pem, key


class ClientGone(Exception):
    pass


class State:
    def __init__(self):
        self.lock = threading.Condition()
        self.scripts = []
        self.requests = []
        self.connections = {}  # id -> {"closed_by_client": bool}
        self.tls_failures = 0

    def next_script(self, path):
        with self.lock:
            for wanted in (path, None):
                for index, (script_path, script) in enumerate(self.scripts):
                    if script_path == wanted:
                        del self.scripts[index]
                        return script
            return None

    def record(self, entry):
        with self.lock:
            self.requests.append(entry)
            self.lock.notify_all()

    def mark_closed_by_client(self, connection):
        with self.lock:
            self.connections[connection]["closed_by_client"] = True
            self.lock.notify_all()

    def wait(self, condition, timeout):
        with self.lock:
            return self.lock.wait_for(condition, timeout)


class Connection:
    def __init__(self, state, sock, number):
        self.state = state
        self.sock = sock
        self.number = number
        self.buffer = b""

    # -- reading ---------------------------------------------------------------------------

    def receive(self):
        try:
            data = self.sock.recv(65536)
        except (ConnectionError, ssl.SSLError, OSError):
            data = b""
        if not data:
            raise ClientGone()
        self.buffer += data

    def read_request(self):
        while b"\r\n\r\n" not in self.buffer:
            self.receive()
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        method, path, _version = lines[0].split(" ", 2)
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0"))
        while len(self.buffer) < length:
            self.receive()
        body, self.buffer = self.buffer[:length], self.buffer[length:]
        return method, path, headers, body

    def client_closed(self):
        """True when the peer has closed (checked without blocking)."""
        try:
            readable, _, _ = select.select([self.sock], [], [], 0)
            if not readable:
                return False
            self.sock.setblocking(False)
            try:
                data = self.sock.recv(65536)
            finally:
                self.sock.setblocking(True)
            if not data:
                return True
            self.buffer += data
            return False
        except (ssl.SSLWantReadError, ssl.SSLWantWriteError, BlockingIOError):
            return False
        except (ConnectionError, ssl.SSLError, OSError):
            return True

    def stall(self, seconds):
        # Looks for a closed client every 20 ms, but never sleeps past the deadline: a short
        # pause between events must stay short.
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            if self.client_closed():
                raise ClientGone()
            time.sleep(min(0.02, left))

    # -- writing ---------------------------------------------------------------------------

    def write(self, data):
        try:
            self.sock.sendall(data)
        except (ConnectionError, ssl.SSLError, OSError):
            raise ClientGone()

    def respond(self, script):
        status = script.get("status", 200)
        framing = script.get("framing", "chunked")
        steps = script.get("steps", [])
        headers = {"Content-Type": "text/event-stream", "Cache-Control": "no-cache"}
        headers.update(script.get("headers", {}))
        if "head_delay" in script:
            self.stall(script["head_delay"])
        if status == 0:
            return False  # no answer at all: the connection is closed at once
        if framing == "length":
            total = sum(len(step_bytes(step)) for step in steps if is_send(step))
            headers["Content-Length"] = str(script.get("content_length", total))
        elif framing == "chunked":
            headers["Transfer-Encoding"] = "chunked"
        else:
            headers["Connection"] = "close"
        head = "HTTP/1.1 %d %s\r\n" % (status, script.get("reason", "Scripted"))
        head += "".join("%s: %s\r\n" % item for item in headers.items()) + "\r\n"
        self.write(head.encode("latin-1"))
        for step in steps:
            if is_send(step):
                data = step_bytes(step)
                pieces = split(data, step.get("split_at", []))
                for index, piece in enumerate(pieces):
                    if index:
                        time.sleep(PIECE_PAUSE)
                    if framing == "chunked":
                        piece = b"%x\r\n%s\r\n" % (len(piece), piece)
                    self.write(piece)
            elif "sleep" in step:
                self.stall(step["sleep"])
            elif "stall" in step:
                self.stall(step["stall"])
            elif step.get("disconnect"):
                return False
        if framing == "chunked":
            self.write(b"0\r\n\r\n")
        return framing != "close"

    def serve(self):
        try:
            while True:
                method, path, headers, body = self.read_request()
                received_at = time.monotonic()
                script = self.state.next_script(path)
                entry = {"connection": self.number, "method": method, "path": path,
                         "headers": headers, "body": body.decode("utf-8", "replace"),
                         "unscripted": script is None, "received_at": received_at}
                self.state.record(entry)
                if script is None:
                    script = {"status": 500, "framing": "length",
                              "headers": {"Content-Type": "application/json"},
                              "steps": [{"send": '{"error": "no scripted response"}'}]}
                keep_open = self.respond(script)
                with self.state.lock:
                    entry["answered_at"] = time.monotonic()
                if not keep_open:
                    return
        except ClientGone:
            self.state.mark_closed_by_client(self.number)
        finally:
            try:
                self.sock.close()
            except OSError:
                pass


def is_send(step):
    return "send" in step or "send_hex" in step


def step_bytes(step):
    if "send" in step:
        data = step["send"].encode("utf-8")
    else:
        data = bytes.fromhex(step["send_hex"])
    return data * step.get("repeat", 1)


def split(data, offsets):
    pieces, start = [], 0
    for offset in sorted(offsets):
        pieces.append(data[start:offset])
        start = offset
    pieces.append(data[start:])
    return [piece for piece in pieces if piece]


def accept_loop(state, listener, context):
    number = 0
    while True:
        try:
            raw, _ = listener.accept()
        except OSError:
            return
        raw.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with state.lock:
            state.connections[number] = {"closed_by_client": False}
        threading.Thread(target=handle, args=(state, raw, context, number), daemon=True).start()
        number += 1


def handle(state, raw, context, number):
    sock = raw
    if context is not None:
        try:
            raw.settimeout(10)
            sock = context.wrap_socket(raw, server_side=True)
            sock.settimeout(None)
        except (ssl.SSLError, OSError):
            with state.lock:
                state.tls_failures += 1
                state.lock.notify_all()
            raw.close()
            return
    Connection(state, sock, number).serve()


def answer(command, state):
    op = command.get("op")
    if op == "enqueue":
        with state.lock:
            state.scripts.append((command.get("path"), command["response"]))
        return {"ok": True}
    if op == "clear_scripts":
        with state.lock:
            state.scripts.clear()
        return {"ok": True}
    if op == "requests":
        with state.lock:
            return {"ok": True, "requests": list(state.requests)}
    if op == "wait_requests":
        count = command["count"]
        state.wait(lambda: len(state.requests) >= count, command.get("timeout", 10))
        with state.lock:
            return {"ok": True, "count": len(state.requests)}
    if op == "wait_closed":
        index = command["request"]

        def closed():
            if index >= len(state.requests):
                return False
            connection = state.requests[index]["connection"]
            return state.connections[connection]["closed_by_client"]

        return {"ok": True, "closed": state.wait(closed, command.get("timeout", 10))}
    if op == "tls_failures":
        with state.lock:
            return {"ok": True, "count": state.tls_failures}
    return {"ok": False, "error": "unknown op %r" % op}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dir", required=True, help="folder for the test CA and certificate")
    parser.add_argument("--plain", action="store_true", help="plain HTTP instead of HTTPS")
    parser.add_argument("--port", type=int, default=0, help="the port (default: any free one)")
    options = parser.parse_args()

    os.makedirs(options.dir, exist_ok=True)
    ca_pem, pem, key = make_certificates(options.dir)
    context = None
    if not options.plain:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", options.port))
    listener.listen(16)
    state = State()
    threading.Thread(target=accept_loop, args=(state, listener, context), daemon=True).start()

    print(json.dumps({"port": listener.getsockname()[1], "ca": ca_pem}), flush=True)
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            reply = answer(json.loads(line), state)
        except (ValueError, KeyError) as error:
            reply = {"ok": False, "error": str(error)}
        print(json.dumps(reply), flush=True)
    listener.close()


if __name__ == "__main__":
    main()
