// The service worker: keeps every file of one build of the game in a cache
// of its own, so that the next visit starts without the network and the
// game plays offline. scripts/build-web.sh writes the build's name and its
// files below; a new build is a new worker, whose cache replaces the old.
"use strict";

const BUILD = "@BUILD@";
const FILES = [@FILES@];
const CACHE = "raintree-arcus-" + BUILD;

self.addEventListener("install", (event) => {
  // The files were just fetched by the page: the browser's cache answers
  // most of these (or confirms them unchanged).
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("raintree-arcus-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files from the cache; anything else, or a file the cache
// lacks, from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
