// The error box as the user meets it: modal, captioned with the program's
// name, its message shown exactly, OK alone and focused, closed by Enter or
// Esc, and the window as it was, the focus back on the control that had it.
import { afterEach, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { editCount, fillEveryField, openPage, siteAndBrowser, typeInto, windowState } from './harness.mjs';

const site = siteAndBrowser();
let context;
let page;
beforeEach(async () => {
  ({ context, page } = await openPage(site.browser, site.server.url, { locale: 'ru-RU' }));
});
afterEach(async () => {
  await context.close();
});

const box = () =>
  page.evaluate(() => {
    const dialog = document.getElementById('ErrorBox');
    const visible = (element) => element.checkVisibility();
    return {
      open: dialog.open,
      modal: dialog.matches(':modal'),
      title: document.getElementById('ErrorBoxTitle').textContent,
      text: document.getElementById('ErrorBoxText').textContent,
      shownText: document.getElementById('ErrorBoxText').innerText,
      buttons: [...dialog.querySelectorAll('button')].filter(visible).map((button) => button.textContent),
      focus: document.activeElement.id,
    };
  });

test('a failed click shows the box: caption, message, OK alone and focused, modal', async () => {
  await fillEveryField(page, '0');
  await typeInto(page, 20, '  1,5 кг ');
  await page.click('#Button1');
  const shown = await box();
  assert.deepEqual(shown, {
    open: true,
    modal: true,
    title: 'fizika',
    text: "'  1,5 кг ' is not a valid floating point value.",
    // Runs of spaces show as typed.
    shownText: "'  1,5 кг ' is not a valid floating point value.",
    buttons: ['OK'],
    focus: 'ErrorBoxOk',
  });
  assert.equal(await page.getByRole('alertdialog', { name: 'fizika' }).getAttribute('id'), 'ErrorBox');

  // While it is open the window takes no input.
  const before = await windowState(page);
  const field = await page.locator('#Edit1').boundingBox();
  await page.mouse.click(field.x + 5, field.y + 5);
  await page.keyboard.type('9');
  assert.deepEqual(await windowState(page), before);
  assert.equal((await box()).open, true);
});

for (const key of ['Enter', 'Escape']) {
  test(`${key} closes it; the window is as it was and the focus back where it was`, async () => {
    await fillEveryField(page, '0');
    await typeInto(page, 5, '300');
    await typeInto(page, 8, 'abc');
    await page.click('#CheckBox18');
    await page.click('#Button7');
    assert.equal((await box()).open, true);
    await page.keyboard.press(key);
    assert.equal((await box()).open, false);
    const state = await windowState(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button7');

    // From the keyboard too: the focused button pressed with the space bar.
    await page.focus('#Button4');
    await page.keyboard.press('Space');
    assert.equal((await box()).focus, 'ErrorBoxOk');
    await page.keyboard.press(key);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button4');
    assert.deepEqual(await windowState(page), state);
    assert.equal(state.result, '');
    assert.equal(state.texts[7], 'abc');
    assert.equal(state.ticks[17], true);
  });
}

// A pasted text may hold any character, a NUL or one beyond any usual
// length among them; the box quotes it whole.
test('a pasted text is quoted whole', async () => {
  await fillEveryField(page, '0');
  for (const text of ['1\u00002', `${'7'.repeat(40000)}x`]) {
    await page.locator('#Edit8').fill(text);
    assert.equal(await page.inputValue('#Edit8'), text, 'the field cut the text');
    await page.click('#Button1');
    assert.equal((await box()).text, `'${text}' is not a valid floating point value.`);
    await page.keyboard.press('Enter');
  }
});

// Every field bad at first, each named after itself; mending the one the
// box names brings up the next, until every field has been named once and
// the command goes through.
test('the box names each bad field as typed, one at a time', async () => {
  for (let n = 1; n <= editCount; ++n) {
    await page.fill(`#Edit${n}`, `bad${n}`);
  }
  const named = [];
  for (let i = 0; i < editCount; ++i) {
    await page.click('#Button1');
    const shown = await box();
    assert.equal(shown.open, true, `after ${named.join(', ')}`);
    const match = /^'bad(\d+)' is not a valid floating point value\.$/.exec(shown.text);
    assert.ok(match, shown.text);
    named.push(Number(match[1]));
    await page.keyboard.press('Enter');
    await typeInto(page, named.at(-1), '0');
  }
  assert.equal(new Set(named).size, editCount);
  assert.equal(named[0], 8, 'Edit8 is read first');
  await page.click('#Button1');
  assert.equal((await box()).open, false);
  assert.equal(await page.textContent('#Label1'), 'масса равна 0кг');
});
