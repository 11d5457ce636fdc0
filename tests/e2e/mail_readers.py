"""Readers of the mail files the program and the tossers write, stored
messages (*.msg) and type-2 packets, written here independently of the
program. Texts stay bytes (CP866 as they are on disk)."""

import struct


def cstr(data):
    return data.split(b"\0", 1)[0]


def message_lines(text):
    """A message text's lines: CR ends each, the last one's CR may be missing."""
    lines = text.split(b"\r")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def kludges(lines):
    """{name: value} of the kludge lines (^A NAME[:] value)."""
    return {line[1:].split(b" ", 1)[0].rstrip(b":"): line[1:].split(b" ", 1)[1] if b" " in line else b""
            for line in lines if line.startswith(b"\x01")}


def ftn_tool_fields(output):
    """What the tests' ftn_tool prints of a message it read (key<TAB>value
    lines) as {key: [values]}."""
    parsed = {}
    for line in output.split(b"\n"):
        if line:
            key, _, value = line.partition(b"\t")
            parsed.setdefault(key.decode(), []).append(value)
    return parsed


def parse_msg(data):
    """A stored message: header fields, its lines, kludges by name, body lines."""
    header = data[:190]
    words = struct.unpack_from("<13H", header, 164)
    lines = message_lines(data[190:].split(b"\0", 1)[0])
    return {
        "from": cstr(header[0:36]), "to": cstr(header[36:72]), "subject": cstr(header[72:144]),
        "date": cstr(header[144:164]),
        "dest_node": words[1], "orig_node": words[2], "orig_net": words[4], "dest_net": words[5],
        "attr": words[11], "lines": lines, "kludges": kludges(lines),
        "body": [line for line in lines if not line.startswith(b"\x01")],
    }


def parse_pkt(data):
    """A type-2 packet: its addresses and password, and its messages with
    their header fields, their text as it stands, its lines (CR LF taken as
    CR) but the echo's AREA line, kept apart, kludges by name and body lines."""
    orig_node, dest_node = struct.unpack_from("<2H", data, 0)
    orig_net, dest_net = struct.unpack_from("<2H", data, 20)
    orig_zone, dest_zone = struct.unpack_from("<2H", data, 34)
    messages = []
    at = 58
    while at + 2 <= len(data) and struct.unpack_from("<H", data, at)[0] == 2:
        m_orig_node, m_dest_node, m_orig_net, m_dest_net, attr = struct.unpack_from("<5H", data, at + 2)
        at += 14
        strings = []
        for _ in range(4):
            end = data.index(b"\0", at)
            strings.append(data[at:end])
            at = end + 1
        end = data.index(b"\0", at)
        text = data[at:end]
        lines = message_lines(text.replace(b"\r\n", b"\r"))
        at = end + 1
        area = None
        if lines and lines[0].upper().startswith(b"AREA:"):
            area = lines.pop(0)[5:]
        messages.append({
            "orig": (m_orig_net, m_orig_node), "dest": (m_dest_net, m_dest_node), "attr": attr,
            "date": strings[0], "to": strings[1], "from": strings[2], "subject": strings[3], "area": area,
            "text": text, "lines": lines, "kludges": kludges(lines),
            "body": [line for line in lines if not line.startswith(b"\x01")],
        })
    return {"orig": (orig_zone, orig_net, orig_node), "dest": (dest_zone, dest_net, dest_node),
            "password": cstr(data[26:34]), "messages": messages}
