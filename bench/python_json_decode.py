#!/usr/bin/env python3
"""The reference for chunk_decode_bench: the same events read with Python's json module.

Splits the same body into lines, decodes every data line with json.loads and appends the first
choice's content. Run it under callgrind for two event counts; the difference per event is the
cost of one event (decode_instructions.sh does that).
"""

import json
import sys


def event():
    line = ('data: {"id":"chatcmpl-9x8YwQmZ3pLk2VbN7aR1sT4uE6fG","object":'
            '"chat.completion.chunk","created":1718000000,"model":'
            '"gpt-4o-mini-2024-07-18","system_fingerprint":"fp_0123456789",'
            '"choices":[{"index":0,"delta":{"content":" word"},"logprobs":null,'
            '"finish_reason":null}],"usage":null')
    return line + " " * (330 - 3 - len(line)) + "}\n\n"


def main():
    events = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    body = (event() * events).encode()
    answer = []
    for line in body.splitlines():
        if not line.startswith(b"data:"):
            continue
        payload = line[5:].lstrip(b" ")
        if payload == b"[DONE]":
            continue
        try:
            chunk = json.loads(payload)
        except ValueError:
            continue
        choices = chunk.get("choices") or []
        if choices and isinstance(choices[0], dict):
            content = (choices[0].get("delta") or {}).get("content")
            if isinstance(content, str):
                answer.append(content)
    print("events %d, answer %d characters" % (events, len("".join(answer))))


if __name__ == "__main__":
    main()
