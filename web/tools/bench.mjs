// How quickly the page gets going and answers, in headless Chromium, beside
// a blank page that loads files of the same sizes and does nothing with
// them: the difference is what compiling and running the core and the page
// cost. Not a test; prints its figures.
//   node web/tools/bench.mjs [RUNS]   (after cmake --workflow --preset web)
import { createServer } from 'node:http';
import { readdirSync, readFileSync } from 'node:fs';
import { extname, join, relative } from 'node:path';
import { launchBrowser, siteDir } from '../tests/harness.mjs';

const runs = Number(process.argv[2] ?? 15);

function siteFiles(folder = siteDir) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? siteFiles(path) : [relative(siteDir, path)];
  });
}

// What the page loads before it is ready (the worker's own copies aside).
const loaded = ['index.html', 'style.css', 'window.css', 'app.js', 'core.js', 'fizika.js', 'fizika.wasm', 'fonts/DejaVuSansCondensed.woff2'];
const files = new Map(siteFiles().map((file) => [file, readFileSync(join(siteDir, file))]));
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The blank page fetches the same bytes as opaque data, then says it is ready.
const blank = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>blank</title></head><body><script>
Promise.all(${JSON.stringify(loaded.slice(1))}.map((f) => fetch('/blank/' + f).then((r) => r.arrayBuffer())))
  .then(() => { document.body.dataset.ready = '1'; });
</script></body></html>`;

const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  if (path === '/blank/') {
    response.writeHead(200, { 'Content-Type': 'text/html', 'Content-Length': Buffer.byteLength(blank) }).end(blank);
    return;
  }
  const isBlank = path.startsWith('/blank/');
  const file = (isBlank ? path.slice('/blank/'.length) : path.slice(1)) || 'index.html';
  const body = files.get(file);
  if (!body) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {
    'Content-Type': isBlank ? 'application/octet-stream' : (types[extname(file)] ?? 'application/octet-stream'),
    'Content-Length': body.length,
  });
  response.end(body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();

// Milliseconds from the start of navigation to data-ready on <body>, and to
// the steps before it: the last byte of the files it loads, and the first
// paint (none on the blank page, which shows nothing).
async function timeToReady(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]', { state: 'attached' });
  return page.evaluate((files) => {
    const ends = performance
      .getEntriesByType('resource')
      .filter((entry) => files.some((file) => entry.name.endsWith(`/${file}`)))
      .map((entry) => entry.responseEnd);
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return { lastByte: Math.max(...ends), paint: paint?.startTime ?? NaN, ready: window.readyAt };
  }, loaded);
}

async function newPage(context) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      if (document.body?.dataset.ready === '1') {
        window.readyAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
  });
  return page;
}

const figures = { page: { first: [], again: [] }, blank: { first: [], again: [] } };
const started = new Date();
for (let run = 0; run < runs; ++run) {
  // The two take turns at going first: whichever follows pays for the
  // browser's work left over from the other (a spare process to start, a
  // collection).
  const pair = [['page', `${origin}/`], ['blank', `${origin}/blank/`]];
  for (const [name, url] of run % 2 === 0 ? pair : pair.reverse()) {
    const context = await browser.newContext({ locale: 'ru-RU' });
    const page = await newPage(context);
    figures[name].first.push(await timeToReady(page, url));
    if (name === 'page') {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    }
    figures[name].again.push(await timeToReady(page, url));
    await context.close();
  }
}

// One click of "масса" on the four-sweep problem, timed inside the page:
// the handler reads the fields, solves, writes Label1 and marks it.
const context = await browser.newContext({ locale: 'ru-RU' });
const page = await newPage(context);
await timeToReady(page, `${origin}/`);
const click = await page.evaluate(() => {
  const values = { 2: '0,03', 6: '300', 11: '1,2', 17: '10', 18: '0,01' };
  for (const field of document.querySelectorAll('input[id^="Edit"]')) {
    field.value = values[field.id.slice('Edit'.length)] ?? '0';
  }
  document.getElementById('CheckBox18').checked = true;
  const button = document.getElementById('Button1');
  // The clock is coarse outside an isolated page: batches of a hundred.
  const batches = [];
  for (let batch = 0; batch < 20; ++batch) {
    const start = performance.now();
    for (let i = 0; i < 100; ++i) {
      button.click();
    }
    batches.push((performance.now() - start) / 100);
  }
  batches.sort((a, b) => a - b);
  return { median: batches[10], best: batches[0], sentence: document.getElementById('Label1').textContent };
});
await context.close();
const version = browser.version();
await browser.close();
server.close();

// The median and, for the spread, the quartiles.
function quartiles(values) {
  const sorted = values.filter((value) => !Number.isNaN(value)).sort((a, b) => a - b);
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
  return { low: at(0.25), median: at(0.5), high: at(0.75) };
}
const ms = (value) => `${value.toFixed(1)} ms`;
const spread = (values) => {
  const { low, median, high } = quartiles(values);
  return `${ms(median)} (${low.toFixed(0)}–${high.toFixed(0)})`;
};
console.log(`${started.toISOString()}, Chromium ${version}, ${runs} runs each, interleaved`);
console.log('medians (quartiles) from the start of navigation');
for (const [visit, label] of [['first', 'first visit'], ['again', 'second visit']]) {
  const page = figures.page[visit];
  const blank = figures.blank[visit];
  const of = (list, step) => list.map((times) => times[step]);
  const ratio = quartiles(of(page, 'ready')).median / quartiles(of(blank, 'ready')).median;
  // Each run's page beside the blank page loaded in the same run: a host
  // that slows down for a while slows both.
  const paired = quartiles(page.map((times, run) => times.ready / blank[run].ready));
  console.log(
    `${label}: page ready ${spread(of(page, 'ready'))}, blank ready ${spread(of(blank, 'ready'))}: ${ratio.toFixed(2)}x; ` +
      `run by run ${paired.median.toFixed(2)}x (${paired.low.toFixed(2)}–${paired.high.toFixed(2)})`,
  );
  console.log(
    `  page: last byte ${spread(of(page, 'lastByte'))}, first paint ${spread(of(page, 'paint'))}; ` +
      `blank: last byte ${spread(of(blank, 'lastByte'))}`,
  );
}
console.log(`one solve click (${click.sentence}): ${(click.median * 1000).toFixed(0)} µs (median of 20 batches of 100; best ${(click.best * 1000).toFixed(0)} µs)`);
