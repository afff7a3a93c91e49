// A small static web server for the browser build, on 127.0.0.1 only:
//   node tests/web/server.js DIR [PORT]      (PORT 0 or none: any free port)
// prints "http://127.0.0.1:PORT/" when it listens. Files are sent with an
// ETag and "no-cache", so that a browser asks again but gets "304 Not
// Modified" for what it has; a test reads the bytes it sent (bytesSent).
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".dat": "application/octet-stream",
};

// Starts serving root; resolves to { server, url, log } where log lists
// every request as { path, status, bytes }.
function serve(root, port = 0) {
  const base = path.resolve(root);
  const log = [];
  const etags = new Map();
  const server = http.createServer((request, response) => {
    const record = { path: "", status: 0, bytes: 0 };
    log.push(record);
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch (e) {
      name = "/";
    }
    record.path = name;
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(base, path.normalize(name));
    if (!file.startsWith(base + path.sep)) {
      record.status = 403;
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        record.status = 404;
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      let tag = etags.get(file);
      if (!tag || tag.size !== body.length || tag.mtime !== fs.statSync(file).mtimeMs) {
        tag = {
          value: '"' + crypto.createHash("sha256").update(body).digest("hex").slice(0, 20) + '"',
          size: body.length,
          mtime: fs.statSync(file).mtimeMs,
        };
        etags.set(file, tag);
      }
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        ETag: tag.value,
      };
      if (request.headers["if-none-match"] === tag.value) {
        record.status = 304;
        response.writeHead(304, headers).end();
        return;
      }
      headers["Content-Length"] = body.length;
      record.status = 200;
      record.bytes = request.method === "HEAD" ? 0 : body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, "127.0.0.1", () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/`, log });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node server.js DIR [PORT]");
    process.exit(2);
  }
  serve(root, Number(port) || 0).then(({ url }) => console.log(url));
}
