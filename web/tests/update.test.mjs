// Updates: a server caught halfway through an upload, or missing a file,
// never breaks the page, which moves to a new version once the server holds
// it whole and then says so; a second copy of the site on the same host
// keeps its own files.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFile, copyFile, cp, mkdtemp, readFile, readdir, rm, stat, truncate } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { described, siteAndBrowser, siteDir } from './harness.mjs';
import { solveCase } from './solve-cases.mjs';

const web = fileURLToPath(new URL('..', import.meta.url));
const site = siteAndBrowser();
const scratch = await mkdtemp(join(tmpdir(), 'fizika-update-'));
after(() => rm(scratch, { recursive: true, force: true }));

async function filesOf(folder, top = folder) {
  const files = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    files.push(...(entry.isDirectory() ? await filesOf(path, top) : [relative(top, path)]));
  }
  return files;
}

// Writes a folder's worker as the build does, from the files it holds.
async function writeWorker(folder) {
  const files = (await filesOf(folder)).filter((file) => file !== 'sw.js');
  execFileSync('cmake', [
    `-DSITE=${folder}`,
    `-DFILES=${files.join(';')}`,
    `-DTEMPLATE=${join(web, 'site/sw.js.in')}`,
    '-P',
    join(web, 'ServiceWorker.cmake'),
  ]);
}

// The built site copied to `folder`, changed by `change`, with its worker.
async function copySite(folder, change = async () => {}) {
  await cp(siteDir, folder, { recursive: true });
  await change(folder);
  await writeWorker(folder);
  return folder;
}

// A new version: its core changed (an empty custom section, which the
// browser ignores, makes the module another file) and its script too.
const newCore = (folder) =>
  Promise.all([
    appendFile(join(folder, 'fizika.wasm'), Buffer.from([0, 3, 2, ...Buffer.from('v2')])),
    appendFile(join(folder, 'fizika.js'), '\n// 2\n'),
  ]);

// The build a folder holds, as its worker names it.
async function versionOf(folder) {
  return /const CACHE = `fizika \$\{self\.registration\.scope\} ([0-9a-f]+)`/.exec(
    await readFile(join(folder, 'sw.js'), 'utf8'),
  )[1];
}

const problem = solveCase('mass found in the fourth sweep');

// Opens the page, lets the browser finish looking for a new version, and
// checks that the page solves. Returns the page and what became of a new
// worker the visit found: 'installed' (waiting to be asked), 'redundant'
// (its install failed) or 'unchanged' (none, or the first, already active).
// Since a server's worker unlike the active one is tried again at each look,
// and an installed one waits, the answer does not hang on when the browser
// looked first.
async function visit(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]');
  const update = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    await registration.update().catch(() => {});
    const worker = registration.installing ?? registration.waiting;
    if (!worker) {
      return 'unchanged';
    }
    await new Promise((done) => {
      const settled = () => ['installed', 'activated', 'redundant'].includes(worker.state) && done();
      worker.addEventListener('statechange', settled);
      settled();
    });
    return worker.state;
  });
  for (const field of await page.locator('input[id^="Edit"]').all()) {
    const name = await field.getAttribute('id');
    await field.fill(problem.fields?.[name] ?? problem.others ?? '0');
  }
  for (const box of problem.ticks ?? []) {
    await page.click(`#${box}`);
  }
  await page.click(`#${problem.button}`);
  assert.equal(await page.textContent('#Label1'), problem.sentence);
  assert.deepEqual(problems, []);
  return { page, update };
}

// The caches of this host: each copy's scope and build.
const kept = (page) => page.evaluate(() => caches.keys());
const cacheOf = (url, version) => `fizika ${url} ${version}`;

const noticeShown = (page) => page.locator('#NewVersion').isVisible();

test('a half-done upload or a missing file leaves the page whole; the whole new version takes over and says so', async () => {
  const newVersion = await copySite(join(scratch, 'new'), newCore);
  // The old site with some of the new version's files over it.
  const upload = async (name, files, change = async () => {}) => {
    const folder = join(scratch, name);
    await cp(siteDir, folder, { recursive: true });
    await Promise.all(files.map((file) => copyFile(join(newVersion, file), join(folder, file))));
    await change(folder);
    return folder;
  };
  const [withOldCore, halfWritten, missingFile] = await Promise.all([
    upload('old-core', ['sw.js', 'fizika.js']),
    upload('half', ['sw.js', 'fizika.js', 'fizika.wasm'], async (folder) => {
      const core = join(folder, 'fizika.wasm');
      await truncate(core, Math.floor((await stat(core)).size / 2));
    }),
    upload('missing', ['sw.js', 'fizika.js', 'fizika.wasm'], (folder) => rm(join(folder, 'fonts/LICENSE'))),
  ]);
  const url = site.server.url;
  const [oldCache, newCache] = [cacheOf(url, await versionOf(siteDir)), cacheOf(url, await versionOf(newVersion))];

  site.server.root = siteDir;
  const context = await site.browser.newContext({ locale: 'ru-RU' });
  const first = await visit(context, url);
  assert.deepEqual(await kept(first.page), [oldCache]);
  assert.equal(await noticeShown(first.page), false, 'a first visit has no older version to replace');
  // Caches of builds that named them by their digest alone: this copy's,
  // which the new version deletes, and another folder's, which it keeps.
  const [ours, others] = ['fizika-0123456789abcdef', 'fizika-fedcba9876543210'];
  await first.page.evaluate(
    async ([ours, others]) => {
      await (await caches.open(ours)).put('./', new Response(''));
      await (await caches.open(others)).put('/other/', new Response(''));
    },
    [ours, others],
  );
  await first.page.close();

  for (const [what, folder] of [
    ['a new core script beside the old core', withOldCore],
    ['a core half written', halfWritten],
    ['a file missing', missingFile],
  ]) {
    site.server.root = folder;
    // The worker on the server differs from the active one all along: the
    // browser tries again at each visit.
    const { page, update } = await visit(context, url);
    assert.equal(update, 'redundant', what);
    assert.deepEqual(await kept(page), [oldCache, ours, others], what);
    assert.equal(await noticeShown(page), false, what);
    await page.close();
  }
  // With only a file missing, and the rest already in the browser's HTTP
  // cache, trying again downloads nothing but the worker's own script.
  site.server.served.length = 0;
  const again = await visit(context, url);
  assert.equal(again.update, 'redundant');
  assert.deepEqual(site.server.served.filter((path) => path !== '/sw.js'), []);
  await again.page.close();

  site.server.root = newVersion;
  const { page, update } = await visit(context, url);
  assert.equal(update, 'installed');
  // Until asked, the page keeps the version it was opened with.
  assert.deepEqual(await kept(page), [oldCache, ours, others, newCache]);
  await page.locator('#NewVersion').waitFor();
  // Told to a screen reader, and reached with the keyboard after the
  // window's last control.
  assert.equal(
    await page.locator('#Update').ariaSnapshot(),
    '- status:\n  - text: Готова новая версия страницы.\n  - button "Обновить"',
  );
  const last = described.controls.reduce((a, b) => (b.tabOrder > a.tabOrder ? b : a));
  await page.focus(`#${last.name}`);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Обновить');
  await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
  await page.waitForSelector('body[data-ready="1"]');
  assert.equal(await noticeShown(page), false);
  assert.deepEqual(await kept(page), [others, newCache]);
  assert.equal(
    await page.evaluate(() => fetch('fizika.js').then((response) => response.text())),
    await readFile(join(newVersion, 'fizika.js'), 'utf8'),
  );
  await context.close();
});

// Wide, the notice is a line below the window. On a phone's stacked page it
// is a bar at the foot of the screen, under the result line and in view
// wherever the page is scrolled: a control reached by Tab scrolls clear of
// both, and at the page's end the bar covers nothing.
test('the notice covers no control of the window, and on a phone stays in view', async () => {
  site.server.root = siteDir;
  const stops = described.controls.filter((control) => control.tabOrder >= 0).length;
  for (const width of [1024, 360]) {
    const context = await site.browser.newContext({ locale: 'ru-RU', viewport: { width, height: 740 } });
    const page = await context.newPage();
    await page.goto(site.server.url);
    await page.waitForSelector('body[data-ready="1"]');
    await page.evaluate(() => {
      document.getElementById('NewVersion').hidden = false;
    });
    const seen = () =>
      page.evaluate(() => {
        const notice = document.getElementById('Update').getBoundingClientRect();
        const under = (box) =>
          box.width > 0 && box.left < notice.right && notice.left < box.right && box.top < notice.bottom && notice.top < box.bottom;
        return {
          covered: [...document.querySelectorAll('#Form1 > *')]
            .filter((control) => under(control.getBoundingClientRect()))
            .map((control) => control.id),
          inView: notice.top >= 0 && notice.bottom <= innerHeight,
          focused: document.activeElement.id,
          focusedBottom: document.activeElement.getBoundingClientRect().bottom,
          line: document.getElementById('Label1').getBoundingClientRect().toJSON(),
          notice: notice.toJSON(),
        };
      });
    if (width === 360) {
      for (let stop = 1; stop < stops; ++stop) {
        await page.keyboard.press('Tab');
        const at = await seen();
        assert.ok(at.inView && at.focusedBottom <= at.line.top && at.line.bottom <= at.notice.top, JSON.stringify(at));
      }
      await page.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
    }
    const end = await seen();
    assert.deepEqual(end.covered, [], `${width} px`);
    assert.ok(end.inView, `${width} px`);
    await context.close();
  }
});

test('two copies of the site on one host: updating one leaves the other its files, offline too', async () => {
  const host = join(scratch, 'host');
  const [, oldB] = await Promise.all([copySite(join(host, 'a')), copySite(join(host, 'b'))]);
  site.server.root = host;
  const [a, b] = [`${site.server.url}a/`, `${site.server.url}b/`];
  const context = await site.browser.newContext({ locale: 'ru-RU' });
  for (const url of [a, b]) {
    await visit(context, url);
  }
  await rm(join(host, 'a'), { recursive: true });
  const newA = await copySite(join(host, 'a'), newCore);
  const { page, update } = await visit(context, a);
  assert.equal(update, 'installed');
  await Promise.all([page.waitForEvent('load'), page.click('#UpdateReload')]);
  await page.waitForSelector('body[data-ready="1"]');
  const expected = [cacheOf(a, await versionOf(newA)), cacheOf(b, await versionOf(oldB))];
  assert.deepEqual((await kept(page)).sort(), expected.sort());
  await context.setOffline(true);
  for (const url of [a, b]) {
    await visit(context, url);
  }
  await context.close();
});
