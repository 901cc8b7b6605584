// The service worker of the site: keeps every file of it, so that the
// programs also start without a network after the first visit. A new site
// comes with a new cache name (made from its files' contents) and replaces
// the old cache once it is installed.
const CACHE = '@CACHE_NAME@';
const FILES = [
@FILE_LIST@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('kolvarin-') && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// From the cache first (a program page with its options in the URL is the
// same file); what is not kept comes from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
