// Measures how long the page takes to its first title frame on throttled networks, on a first visit (cold)
// and a second one (warm: the offline copy and the browser's cache), and how many bytes arrive before it.
// A measurement, not a test: node tests/web/load-times.mjs
import { launch, read, serve, waitFor } from './harness.mjs';

const networks = [
  { name: 'Fast 4G (9 Mbit/s, 60 ms)', down: 9e6, latency: 60 },
  { name: '3G (1.6 Mbit/s, 563 ms)', down: 1.6e6, latency: 562.5 },
];

async function visit(page, devtools, url, received) {
  received.bytes = 0;
  await page.goto(url, { waitUntil: 'load', timeout: 600000 });
  await waitFor(page, () => !!window.mirelundePage.firstFrameAt, 600000);
  const ms = await read(page, 'window.mirelundePage.firstFrameAt');
  return { seconds: ms / 1000, megabytes: received.bytes / 1e6 };
}

const server = await serve();
try {
  for (const network of networks) {
    const chromium = await launch();
    try {
      const page = await chromium.browser.newPage();
      const devtools = await page.createCDPSession();
      await devtools.send('Network.enable');
      await devtools.send('Network.emulateNetworkConditions', {
        offline: false, latency: network.latency, downloadThroughput: network.down / 8,
        uploadThroughput: network.down / 8,
      });
      const received = { bytes: 0 };
      devtools.on('Network.loadingFinished', (event) => { received.bytes += event.encodedDataLength; });
      const cold = await visit(page, devtools, server.url, received);
      const warm = await visit(page, devtools, server.url, received);
      console.log(`${network.name}: cold ${cold.seconds.toFixed(1)} s, ${cold.megabytes.toFixed(2)} MB; ` +
        `warm ${warm.seconds.toFixed(1)} s, ${warm.megabytes.toFixed(2)} MB`);
    } finally {
      await chromium.close();
    }
  }
} finally {
  server.close();
}
