// What every page test needs: the built site served on 127.0.0.1 by a tiny
// static server that notes each file it serves, Debian's Chromium,
// headless, driven through playwright-core, and the window's description.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));

export const siteDir = resolve(process.env.FIZIKA_SITE ?? join(here, '../../build-web/site'));

// The window as the core describes it (caption, size, every control, each
// quantity's field and marker), written by make_page beside the site. The
// tests take every control and count from it.
export const described = JSON.parse(
  readFileSync(resolve(process.env.FIZIKA_WINDOW ?? join(here, '../../build-web/web/window.json')), 'utf8'),
);
const countOf = (kind) => described.controls.filter((control) => control.kind === kind).length;
export const editCount = countOf('Edit');
export const boxCount = countOf('CheckBox');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Serves a folder (siteDir, or `root` once set) as a static host does: a
// folder's address without its final slash is redirected to it, and a file
// the browser already holds is answered 304, with no body. `served` lists
// the path of every body sent.
export async function startServer() {
  const host = { root: siteDir, served: [] };
  const server = createServer(async (request, response) => {
    const { pathname, search } = new URL(request.url, 'http://x');
    const path = decodeURIComponent(pathname);
    const root = host.root;
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) {
        if (!path.endsWith('/')) {
          response.writeHead(301, { Location: `${pathname}/${search}` }).end();
          return;
        }
        file = join(file, 'index.html');
      }
      const { mtimeMs, size } = await stat(file);
      const tag = `"${Math.round(mtimeMs * 1000).toString(16)}-${size.toString(16)}"`;
      const headers = { ETag: tag, 'Cache-Control': 'no-cache' };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(file);
      host.served.push(path);
      response.writeHead(200, { ...headers, 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  host.url = `http://127.0.0.1:${server.address().port}/`;
  host.close = () => new Promise((done) => server.close(done));
  return host;
}

const launchOptions = {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: false,
  args: [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
};

// A fresh profile each time: playwright-core gives every launch a temporary
// user data directory of its own, and each context is a private one.
export function launchBrowser() {
  return chromium.launch(launchOptions);
}

// The site's server and one browser for all the tests of a file: started
// before the first, closed after the last.
export function siteAndBrowser() {
  const site = { server: undefined, browser: undefined };
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

// A browser with an ordinary (not private) profile in a new folder, for
// what a private window cannot do, such as installing the page as an app.
export async function launchWithProfile(options = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'fizika-profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions, ...options });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return context;
}

// A page of a new context in that locale, loaded and ready to click.
export async function openPage(browser, url, { locale = 'ru-RU', viewport = { width: 1024, height: 700 }, ...more } = {}) {
  const context = await browser.newContext({ locale, viewport, ...more });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]');
  return { context, page, problems };
}

// The window's state as the desktop tests compare it: every field's text,
// every box's tick, the result line.
export function windowState(page) {
  return page.evaluate(
    ([edits, boxes]) => {
      const texts = [];
      const ticks = [];
      for (let n = 1; n <= edits; ++n) {
        texts.push(document.getElementById(`Edit${n}`).value);
      }
      for (let n = 1; n <= boxes; ++n) {
        ticks.push(document.getElementById(`CheckBox${n}`).checked);
      }
      return { texts, ticks, result: document.getElementById('Label1').textContent };
    },
    [editCount, boxCount],
  );
}

// The same text in every field, put there at once.
export async function fillEveryField(page, text) {
  for (let n = 1; n <= editCount; ++n) {
    await page.fill(`#Edit${n}`, text);
  }
}

// Click into the field, select everything and type over it, as a user does.
export async function typeInto(page, edit, text) {
  const field = page.locator(`#Edit${edit}`);
  await field.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  if (text !== '') {
    await page.keyboard.type(text);
  }
}
