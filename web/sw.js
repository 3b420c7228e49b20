// The offline copy: the game's files under the version in their names (?v=), served from the cache first; the
// page itself, its script and the list of files from the network first, from the cache when offline. The page
// puts the game's files into the cache as it downloads them (page.js), so that nothing is downloaded twice. A
// new version's worker removes the caches of every other version: the set is replaced as a whole.
'use strict';

const kVersion = new URL(self.location.href).searchParams.get('v') || 'none';
const kCache = 'mirelunde-' + kVersion;
const kShell = ['./', 'words.js', 'page.js', 'files.json', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kShell)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('mirelunde-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

async function fromNetworkFirst(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.searchParams.has('v')) {
    event.respondWith(caches.match(event.request).then((kept) => kept || fetch(event.request)));
  } else {
    event.respondWith(fromNetworkFirst(event.request));
  }
});
