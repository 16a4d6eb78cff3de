// The core's load: the window answers from the moment it shows. A click
// made while the core is still on its way runs once it is ready, in order;
// a core that cannot load, or is from another build, says so in the result
// line with a button that loads the page again, and nothing throws after.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { described, siteAndBrowser, siteDir } from './harness.mjs';
import { solveCase, typeCase } from './solve-cases.mjs';

const site = siteAndBrowser();

const failureText = 'Страница загрузилась не полностью. Обновите её.';
const reloadText = 'Обновить';

// A page whose requests for `file` the test answers; it is shown once its
// script has run, before the core is there.
async function openWith(file, answer, viewport = { width: 1024, height: 700 }) {
  const context = await site.browser.newContext({ locale: 'ru-RU', viewport });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.route(`**/${file}`, answer);
  await page.goto(site.server.url, { waitUntil: 'domcontentloaded' });
  return { context, page, errors };
}

// Types a shared problem, clicks its button and checks the sentence.
async function solves(page, name) {
  const problem = solveCase(name);
  await typeCase(page, problem);
  await page.click(`#${problem.button}`);
  assert.equal(await page.textContent('#Label1'), problem.sentence, name);
}

const wasm = readFileSync(join(siteDir, 'fizika.wasm'));

// The same core with one of its functions under another name, as a core
// built from other sources would be.
function renamed(from, to) {
  const at = wasm.indexOf(from);
  assert.ok(at >= 0 && wasm.indexOf(from, at + 1) < 0, `${from} is not in the core once`);
  const bytes = Buffer.from(wasm);
  bytes.write(to, at, 'latin1');
  return bytes;
}

const asWasm = (body) => (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body });

const failures = [
  ['the core\'s file is missing', 'fizika.wasm', (route) => route.fulfill({ status: 404 })],
  ['its script is missing', 'fizika.js', (route) => route.fulfill({ status: 404 })],
  ['the page\'s script that loads it is missing', 'core.js', (route) => route.fulfill({ status: 404 })],
  ['the core is cut short, as in a partial upload', 'fizika.wasm', asWasm(wasm.subarray(0, wasm.length / 2))],
  // Valid WebAssembly with none of what the script links to.
  ['the core is another program', 'fizika.wasm', asWasm(Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]))],
  ['the core is from another build', 'fizika.wasm', asWasm(renamed('setDecimalSymbol', 'setDecimalSymbox'))],
];

test('a core that cannot load, or is not the page\'s, says so in the result line, and nothing throws after', async (t) => {
  for (const [name, file, answer] of failures) {
    await t.test(name, async () => {
      const { context, page, errors } = await openWith(file, answer);
      await page.waitForSelector('#Label1 button');
      assert.equal(await page.textContent('#Label1'), `${failureText} ${reloadText}`);
      assert.equal(await page.getByRole('button', { name: reloadText }).count(), 1);
      // Every way the window asks something of the core.
      await page.click('#Button1');
      await page.click(`#Button${described.firstStepButton}`);
      await page.click('#Label1', { button: 'right' });
      await page.keyboard.press('F1');
      await page.keyboard.press('Control+N');
      await page.keyboard.press('Shift+F10');
      await page.evaluate(() => {
        location.hash = '#zadacha';
      });
      await page.waitForTimeout(100);
      assert.equal(await page.textContent('#Label1'), `${failureText} ${reloadText}`);
      assert.equal(await page.locator('dialog[open], #ResultMenu:popover-open').count(), 0);
      assert.equal(await page.getAttribute('body', 'data-ready'), null);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

test('a host that gives the core another type still loads it', async () => {
  const { context, page, errors } = await openWith('fizika.wasm', (route) =>
    route.fulfill({ status: 200, contentType: 'application/octet-stream', body: wasm }),
  );
  await page.waitForSelector('body[data-ready="1"]');
  await solves(page, 'nothing known, Button1');
  assert.deepEqual(errors, []);
  await context.close();
});

// A school's server may send a policy of its own, which knows nothing of the
// page's inline script and so stops it: the page's own script starts the core.
test('a host whose policy forbids inline scripts still gets a page that works', async () => {
  const { context, page, errors } = await openWith('', async (route) => {
    const response = await route.fetch();
    const headers = { ...response.headers(), 'content-security-policy': "script-src 'self' 'wasm-unsafe-eval'" };
    return route.fulfill({ response, headers });
  });
  await page.waitForSelector('body[data-ready="1"]');
  assert.equal(await page.evaluate(() => typeof self.fizikaCore), 'undefined', 'the inline script ran');
  await solves(page, 'mass found in the fourth sweep');
  assert.deepEqual(errors, []);
  await context.close();
});

// On the window, and on a phone's stacked one, where it must stay in reach.
for (const viewport of [{ width: 1024, height: 700 }, { width: 360, height: 740 }]) {
  test(`the button in the result line loads the page again, and then it works (${viewport.width} px)`, async () => {
    let refused = 0;
    const { context, page, errors } = await openWith('fizika.wasm', (route) => {
      if (refused === 0) {
        refused += 1;
        return route.fulfill({ status: 503 });
      }
      return route.continue();
    }, viewport);
    await page.getByRole('button', { name: reloadText }).click();
    await page.waitForSelector('body[data-ready="1"]');
    assert.equal(await page.locator('#Label1 button').count(), 0);
    await solves(page, 'mass found in the fourth sweep');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('what is asked while the core is on its way is done once it is ready, in order', async () => {
  let release;
  const late = new Promise((done) => {
    release = done;
  });
  const { context, page, errors } = await openWith('fizika.wasm', async (route) => {
    await late;
    await route.continue();
  });
  const problem = solveCase('mass found in the fourth sweep');
  await typeCase(page, problem);
  // The marker of T, which the answer needs: the first step, done before
  // the solve, would leave 0 there and another answer.
  const temperature = described.markerPairs.find((pair) => pair.caption === 'температура');
  await page.click(`#CheckBox${temperature.checkBox}`);
  await page.click(`#${problem.button}`);
  await page.click(`#Button${described.firstStepButton}`);
  // F1 with a result shows how it was found; before one, the help.
  await page.keyboard.press('F1');
  assert.equal(await page.textContent('#Label1'), '');

  release();
  await page.waitForSelector('body[data-ready="1"]');
  assert.equal(await page.textContent('#Label1'), problem.sentence);
  assert.equal(await page.inputValue(`#Edit${temperature.edit}`), '0');
  assert.ok(await page.locator('#Steps').evaluate((dialog) => dialog.open));
  assert.equal(await page.locator('#StepsText > div').count(), problem.steps.length);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a first visit asks for each of the page\'s files once', async () => {
  const context = await site.browser.newContext({ locale: 'ru-RU' });
  const page = await context.newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  await page.goto(site.server.url);
  await page.waitForSelector('body[data-ready="1"]');
  assert.ok(asked.includes('/fizika.wasm') && asked.includes('/fizika.js'));
  assert.deepEqual(
    asked.filter((path, at) => asked.indexOf(path) !== at),
    [],
  );
  await context.close();
});
