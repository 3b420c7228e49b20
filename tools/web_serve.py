#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a web host should: the .br or .gz copy of a file where the browser
takes it (Content-Encoding and Vary), the right types, versioned files (?v=) kept for good and the rest
checked again on every visit. Usage: web_serve.py FOLDER PORT"""
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.json': 'application/json',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.zip': 'application/zip',
}


class Handler(http.server.BaseHTTPRequestHandler):
    folder = '.'

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(url.path).lstrip('/') or 'index.html'
        root = os.path.realpath(self.folder)
        path = os.path.realpath(os.path.join(root, name))
        # Only files inside the folder, never their compressed copies asked for by name.
        if not path.startswith(root + os.sep) or not os.path.isfile(path) or path.endswith(('.br', '.gz')):
            self.send_error(404)
            return
        accepted = [part.split(';')[0].strip() for part in self.headers.get('Accept-Encoding', '').split(',')]
        encoding = None
        for kind, suffix in (('br', '.br'), ('gzip', '.gz')):
            if kind in accepted and os.path.isfile(path + suffix):
                encoding, path = kind, path + suffix
                break
        with open(path, 'rb') as file:
            data = file.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Vary', 'Accept-Encoding')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        versioned = 'v=' in url.query
        self.send_header('Cache-Control', 'public, max-age=31536000, immutable' if versioned else 'no-cache')
        self.end_headers()
        if body:
            self.wfile.write(data)


def main():
    Handler.folder = sys.argv[1]
    port = int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    print(f'web: serving on http://127.0.0.1:{port}/ (Ctrl+C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
