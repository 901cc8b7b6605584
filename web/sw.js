// The service worker of the site: keeps the launch pages when it is
// installed, and each program once it is first opened (the page asks), so
// that a visit does not load the programs nobody uses; "Offline verfügbar
// machen" on the launch page asks for all of them. A new site comes with a
// new cache name (made from its files' contents) and replaces the old cache
// once it is installed, with the programs the old one held.
const CACHE = '@CACHE_NAME@';
const SHELL = [
@SHELL_LIST@];
const PROGRAMS = {
@PROGRAM_LISTS@};
const ALL = [...SHELL, ...new Set(Object.values(PROGRAMS).flat())];

// The programs an older cache of the site held, to keep them offline.
async function keptBefore() {
  const names = (await caches.keys()).filter((n) => n.startsWith('kolvarin-') && n !== CACHE);
  const kept = [];
  for (const name of names) {
    const old = await caches.open(name);
    for (const [program, files] of Object.entries(PROGRAMS)) {
      if (await old.match(files[0], { ignoreSearch: true })) kept.push(...files);
    }
  }
  return kept;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll([...new Set([...SHELL, ...await keptBefore()])]);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('kolvarin-') && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// { keep: PROGRAM } from a program page, { keep: 'all' } from the launch page;
// the answer (through the message's port) says whether it is kept.
self.addEventListener('message', (event) => {
  const wanted = event.data && event.data.keep;
  const files = wanted === 'all' ? ALL : PROGRAMS[wanted];
  if (!files) return;
  const port = event.ports && event.ports[0];
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(files))
    .then(() => port && port.postMessage({ kept: true }),
      () => port && port.postMessage({ kept: false })));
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
