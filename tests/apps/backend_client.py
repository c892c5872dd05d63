"""A client of the backend that speaks its frames by hand: a WebSocket to /backend, one MessagePack value a frame,
as docs/protocol.md describes them. It knows only what the scripts that kill the server need."""

import os
import socket
import struct


class Lost(Exception):
    """The connection ended before the answer came."""


def encode(value):
    if value is None:
        return b"\xc0"
    if value is True or value is False:
        return b"\xc3" if value else b"\xc2"
    if isinstance(value, int):
        if 0 <= value < 128:
            return bytes([value])
        if -32 <= value < 0:
            return struct.pack("b", value)
        return b"\xd3" + struct.pack(">q", value)
    if isinstance(value, float):
        return b"\xcb" + struct.pack(">d", value)
    if isinstance(value, str):
        data = value.encode()
        if len(data) < 32:
            return bytes([0xA0 | len(data)]) + data
        return b"\xdb" + struct.pack(">I", len(data)) + data
    if isinstance(value, (list, tuple)):
        return b"\xdd" + struct.pack(">I", len(value)) + b"".join(encode(item) for item in value)
    if isinstance(value, dict):
        return b"\xdf" + struct.pack(">I", len(value)) + b"".join(encode(k) + encode(v) for k, v in value.items())
    raise TypeError(f"cannot encode {value!r}")


def decode(data):
    value, end = _decode(data, 0)
    if end != len(data):
        raise ValueError("bytes after the value")
    return value


def _decode(data, at):
    kind = data[at]
    at += 1
    if kind < 0x80:
        return kind, at
    if kind >= 0xE0:
        return kind - 0x100, at
    if 0xA0 <= kind < 0xC0:
        return _text(data, at, kind & 0x1F)
    if 0x90 <= kind < 0xA0:
        return _list(data, at, kind & 0x0F)
    if 0x80 <= kind < 0x90:
        return _map(data, at, kind & 0x0F)
    fixed = {0xC0: None, 0xC2: False, 0xC3: True}
    if kind in fixed:
        return fixed[kind], at
    numbers = {0xCA: ">f", 0xCB: ">d", 0xCC: ">B", 0xCD: ">H", 0xCE: ">I", 0xCF: ">Q",
               0xD0: ">b", 0xD1: ">h", 0xD2: ">i", 0xD3: ">q"}
    if kind in numbers:
        size = struct.calcsize(numbers[kind])
        return struct.unpack_from(numbers[kind], data, at)[0], at + size
    lengths = {0xD9: ">B", 0xDA: ">H", 0xDB: ">I", 0xC4: ">B", 0xC5: ">H", 0xC6: ">I",
               0xDC: ">H", 0xDD: ">I", 0xDE: ">H", 0xDF: ">I"}
    if kind in lengths:
        count = struct.unpack_from(lengths[kind], data, at)[0]
        at += struct.calcsize(lengths[kind])
        if kind in (0xD9, 0xDA, 0xDB, 0xC4, 0xC5, 0xC6):
            return _text(data, at, count)
        return _list(data, at, count) if kind in (0xDC, 0xDD) else _map(data, at, count)
    extensions = {0xD4: 1, 0xD5: 2, 0xD6: 4, 0xD7: 8, 0xD8: 16}
    if kind in extensions or kind in (0xC7, 0xC8, 0xC9):
        if kind in extensions:
            size = extensions[kind]
        else:
            form = {0xC7: ">B", 0xC8: ">H", 0xC9: ">I"}[kind]
            size = struct.unpack_from(form, data, at)[0]
            at += struct.calcsize(form)
        # A timestamp (type -1) reads as Unix seconds; nothing else is sent.
        body = data[at + 1:at + 1 + size]
        if size == 4:
            seconds = struct.unpack(">I", body)[0]
        elif size == 8:
            both = struct.unpack(">Q", body)[0]
            seconds = (both & 0x3FFFFFFFF) + (both >> 34) / 1e9
        else:
            nanoseconds, seconds = struct.unpack(">Iq", body)
            seconds += nanoseconds / 1e9
        return seconds, at + 1 + size
    raise ValueError(f"unknown MessagePack byte {kind:#x}")


def _text(data, at, count):
    return data[at:at + count].decode(errors="replace"), at + count


def _list(data, at, count):
    items = []
    for _ in range(count):
        item, at = _decode(data, at)
        items.append(item)
    return items, at


def _map(data, at, count):
    entries = {}
    for _ in range(count):
        key, at = _decode(data, at)
        entries[key], at = _decode(data, at)
    return entries, at


class Backend:
    """One connection to /backend, signed in with a token or as a new guest, or not at all."""

    def __init__(self, address, token="", signs_in=True):
        host, port = address.rsplit(":", 1)
        self.socket = socket.create_connection((host, int(port)), timeout=30)
        key = "AAAAAAAAAAAAAAAAAAAAAA=="
        self.socket.sendall((f"GET /backend HTTP/1.1\r\nHost: {address}\r\nUpgrade: websocket\r\n"
                             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                             "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += self._receive()
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise Lost(head.decode(errors="replace"))
        self.last_id = 0
        if signs_in:
            user = self.ask({"op": "auth.guest", "token": token})["result"]
            self.uid, self.token = user["uid"], user["token"]

    def _receive(self):
        try:
            chunk = self.socket.recv(65536)
        except OSError as failure:
            raise Lost(str(failure)) from failure
        if not chunk:
            raise Lost("the server hung up")
        return chunk

    def _take(self, count):
        while len(self.buffer) < count:
            self.buffer += self._receive()
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def send(self, request):
        """Sends a request, and gives its id."""
        self.last_id += 1
        request = dict(request, id=self.last_id)
        payload = encode(request)
        mask = os.urandom(4)
        head = bytes([0x82])
        if len(payload) < 126:
            head += bytes([0x80 | len(payload)])
        elif len(payload) < 65536:
            head += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        masked = bytes(byte ^ mask[index % 4] for index, byte in enumerate(payload))
        self.socket.sendall(head + mask + masked)
        return self.last_id

    def answer(self, request_id):
        """The answer to that request; frames for others are dropped."""
        while True:
            first, second = self._take(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._take(8))[0]
            payload = self._take(length)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise Lost("the server closed the connection")
            if opcode != 0x2:
                continue
            frame = decode(payload)
            if isinstance(frame, dict) and frame.get("id") == request_id:
                return frame

    def ask(self, request):
        return self.answer(self.send(request))

    def call(self, name, data=None):
        """The command's reply; raises Lost if there is none."""
        frame = self.ask({"op": "call", "name": name, "data": data or {}})
        if "error" in frame:
            raise RuntimeError(f"{name} failed: {frame['error']}")
        return frame["result"]

    def close(self):
        self.socket.close()
