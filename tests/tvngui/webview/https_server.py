#!/usr/bin/env python3
"""The web view tests' https server on 127.0.0.1.

Usage: https_server.py CERT KEY LOG PORT_FILE

Serves the fixture pages below over TLS with the given certificate, writes
the port it listens on to PORT_FILE once it listens, and appends to LOG one
"connection" line for every TCP connection (TLS or not) and, per request,
"request <path>", its header lines in the order they came, and "end".
Runs until it is terminated.
"""
import http.server
import os
import socketserver
import ssl
import sys
import threading

PAGES = {
    "/title.html": "<html><head><title>Hello T</title></head><body>t</body></html>",
    "/close.html": "<html><head><title>c</title></head><body onload=\"window.close()\">c</body></html>",
    "/frame.html": "<html><head><title>f</title></head><body><iframe src=\"/title.html\"></iframe></body></html>",
    "/open.html": "<html><head><title>o</title><script>"
                  "function openIt() { window.open('/title.html?popup'); }"
                  "</script></head><body>o</body></html>",
    "/token.html": "<html><head><title>login</title></head><body>"
                   "<input id=\"token_login\" value=\"T\"></body></html>",
}

log_lock = threading.Lock()


def append_log(path, lines):
    with log_lock, open(path, "a", encoding="utf-8") as log:
        log.write("".join(line + "\n" for line in lines))


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        headers = [f"{name}: {value}" for name, value in self.headers.items()]
        append_log(self.server.log_path, [f"request {self.path}"] + headers + ["end"])
        path = self.path.split("?", 1)[0]
        if path == "/headers.html":
            # The request's own headers, and a link to a second page.
            echoed = "\n".join(headers).replace("&", "&amp;").replace("<", "&lt;")
            body = ("<html><head><title>h</title></head><body><pre id=\"headers\">" + echoed +
                    "</pre><a id=\"next\" href=\"/title.html\">next</a></body></html>")
        elif path in PAGES:
            body = PAGES[path]
        else:
            self.send_error(404)
            return
        data = body.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def __init__(self, context, log_path):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context
        self.log_path = log_path

    def get_request(self):
        # Logged before the handshake: a plain-http connection counts too.
        sock, address = self.socket.accept()
        append_log(self.log_path, ["connection"])
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        pass


def main():
    cert, key, log_path, port_file = sys.argv[1:5]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = Server(context, log_path)
    temporary = port_file + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(str(server.server_address[1]))
    os.rename(temporary, port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
