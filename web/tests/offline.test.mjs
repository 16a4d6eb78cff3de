// Offline and private: the service worker keeps every file of the site from
// the moment it installs, the page then opens and solves with no network
// (the «Задача» view too),
// it can be installed as an app, it asks no other host for anything, and a
// first visit stays within its size budget.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { cp, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { described, launchWithProfile, siteAndBrowser, siteDir } from './harness.mjs';
import { solveCase, typeCase } from './solve-cases.mjs';

// Everything a first visit may load, compressed as a static host sends it.
const budgetBytes = 250 * 1024;

const site = siteAndBrowser();

function siteFiles(folder = siteDir) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? siteFiles(path) : [relative(siteDir, path)];
  });
}

// Opens the page in a fresh context and waits until its service worker has
// taken it over; every request the context makes is noted.
async function firstVisit(options = {}) {
  const requests = [];
  const browserContext = await site.browser.newContext({ locale: 'ru-RU', ...options });
  browserContext.on('request', (request) => requests.push(request.url()));
  await browserContext.addInitScript(() => {
    window.policyViolations = [];
    addEventListener('securitypolicyviolation', (event) => {
      window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  const page = await browserContext.newPage();
  page.on('request', (request) => requests.push(request.url()));
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`${message.type()}: ${message.text()}`);
    }
  });
  await page.goto(site.server.url);
  await page.waitForSelector('body[data-ready="1"]');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return { context: browserContext, page, requests, problems };
}

const fourSweepProblem = solveCase('mass found in the fourth sweep');

async function solveFourSweepProblem(page) {
  await typeCase(page, fourSweepProblem);
  await page.click(`#${fourSweepProblem.button}`);
  return page.textContent('#Label1');
}

test('the worker keeps every file when it installs; offline the page opens and solves', async () => {
  const { context, page } = await firstVisit();
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const urls = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys()) {
        urls.push(new URL(request.url).pathname);
      }
    }
    return { names, urls };
  });
  assert.equal(cached.names.length, 1);
  const expected = ['/', ...siteFiles().filter((file) => file !== 'sw.js').map((file) => `/${file}`)];
  assert.deepEqual(cached.urls.sort(), expected.sort());
  // Taken at install, not on first use: the page itself never asked for
  // the licence, yet it is there.
  assert.ok(cached.urls.includes('/fonts/LICENSE'));

  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]');
  assert.equal(await solveFourSweepProblem(page), fourSweepProblem.sentence);
  await page.keyboard.press('F1');
  assert.equal(await page.locator('#StepsText > div').count(), fourSweepProblem.steps.length);

  // A page opened anew, offline from the start, by a link with a query (as
  // a school site may give it), at the «Задача» view.
  const again = await context.newPage();
  await again.goto(`${site.server.url}?from=school#zadacha`);
  await again.waitForSelector('body[data-ready="1"]');
  // Рымкевич: 16 г of oxygen at 1 МПа in 1,6 л.
  await again.keyboard.type('газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T');
  await again.waitForSelector('#ProblemSolution:not([aria-busy]) .exact');
  assert.equal(await again.textContent('#ProblemSolution .exact'), 'точнее: 385,078219013237 К');
  await again.click('#ProblemClose');
  assert.equal(await solveFourSweepProblem(again), fourSweepProblem.sentence);
  await context.close();
});

// A static host redirects a folder's address without its final slash to the
// folder (301); the worker's scope begins after the slash.
test('the address without its final slash opens offline, however the page was first opened', async () => {
  const host = await mkdtemp(join(tmpdir(), 'fizika-host-'));
  await cp(siteDir, join(host, 'school/fizika'), { recursive: true });
  site.server.root = host;
  try {
    for (const first of ['school/fizika', 'school/fizika/']) {
      const context = await site.browser.newContext({ locale: 'ru-RU' });
      const page = await context.newPage();
      await page.goto(`${site.server.url}${first}`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await context.setOffline(true);
      const again = await context.newPage();
      await again.goto(`${site.server.url}school/fizika`);
      await again.waitForSelector('body[data-ready="1"]');
      assert.equal(await solveFourSweepProblem(again), fourSweepProblem.sentence, first);
      await context.close();
    }
  } finally {
    site.server.root = siteDir;
    await rm(host, { recursive: true, force: true });
  }
});

test('no request leaves the page\'s own host, and the policy blocks nothing of its own', async () => {
  const { context, page, requests, problems } = await firstVisit();
  await solveFourSweepProblem(page);
  await page.click('#Label1', { button: 'right' });
  await page.getByRole('menuitem', { name: 'Как найдено', exact: true }).click();
  await page.click('#StepsHelp');
  await page.fill('#Edit8', 'x');
  await page.click('#Button1');
  await page.keyboard.press('Enter');
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]');
  assert.ok(requests.length > 10);
  assert.deepEqual(requests.filter((url) => !url.startsWith(site.server.url)), []);
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  // Nor does the browser find fault: a preload left unused would say so.
  await page.waitForTimeout(3500);
  assert.deepEqual(problems, []);
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  // Beyond the page's origin, only its own inline scripts, each by its digest.
  const inline = (await page.locator('script:not([src])').allTextContents()).map(
    (script) => `'sha256-${createHash('sha256').update(script).digest('base64')}'`,
  );
  for (const directive of policy.split(';').map((part) => part.trim().split(/\s+/))) {
    const own = ["'self'", "'none'", "'wasm-unsafe-eval'", ...(directive[0] === 'script-src' ? inline : [])];
    const sources = directive.slice(1).filter((source) => !own.includes(source));
    assert.deepEqual(sources, [], `${directive[0]} allows more than the page's own origin`);
  }
  await context.close();
});

test('the page can be installed as an app', async () => {
  const context = await launchWithProfile({ locale: 'ru-RU' });
  const page = await context.newPage();
  await page.goto(site.server.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  // Its name is the window's caption as it is, not as HTML writes it.
  assert.equal(manifest.name, described.caption);
  assert.equal(manifest.short_name, described.caption);
  for (const icon of manifest.icons) {
    const response = await page.request.get(new URL(icon.src, site.server.url).href);
    assert.equal(response.status(), 200, icon.src);
    assert.equal(response.headers()['content-type'], icon.type, icon.src);
  }
  await context.close();
});

test('a first visit loads at most 250 kB, compressed', async (t) => {
  site.server.served.length = 0;
  const { context } = await firstVisit();
  // Whatever the worker still fetches lands within this pause.
  await new Promise((done) => setTimeout(done, 500));
  let total = 0;
  let distinct = 0;
  const seen = new Set();
  for (const path of site.server.served) {
    const file = path.endsWith('/') ? `${path}index.html` : path;
    const size = gzipSync(readFileSync(join(siteDir, file))).length;
    total += size;
    if (!seen.has(file)) {
      seen.add(file);
      distinct += size;
    }
  }
  t.diagnostic(`${site.server.served.length} responses, ${total} bytes compressed (${distinct} for ${seen.size} distinct files)`);
  assert.ok(seen.has('/fizika.wasm') && seen.has('/fonts/DejaVuSansCondensed.woff2'));
  // The worker takes what the page has just fetched from the browser's
  // cache: no file comes twice, the core included.
  assert.equal(site.server.served.length, seen.size, site.server.served.join(' '));
  assert.ok(total <= budgetBytes, `${total} bytes`);
  await context.close();
});
