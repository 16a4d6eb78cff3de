// The error box as the user meets it, in Chromium and in Firefox: modal,
// captioned with the program's name, its message shown exactly, OK alone and
// focused, closed by Enter or Esc, and the window as it was, the focus back
// on the control that had it.
import { afterEach, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  described,
  editCount,
  engines,
  fillEveryField,
  openPage,
  siteAndBrowser,
  typeInto,
  userOf,
  windowState,
} from './harness.mjs';

for (const engine of engines) {
  describe(`in ${engine}`, () => {
    const site = siteAndBrowser(engine);
    let context;
    let page;
    let user;
    beforeEach(async () => {
      ({ context, page } = await openPage(site.browser, site.server.url, { locale: 'ru-RU' }));
      user = userOf(page);
    });
    afterEach(async () => {
      await context.close();
    });

    const box = () =>
      user.evaluate(() => {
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
      await user.click('#Button1');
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
      assert.equal(await user.idOfRole('alertdialog', 'fizika'), 'ErrorBox');

      // While it is open the window takes no input.
      const before = await windowState(page);
      await user.mouseClick('#Edit1');
      await user.type('9');
      assert.deepEqual(await windowState(page), before);
      assert.equal((await box()).open, true);
    });

    for (const key of ['Enter', 'Escape']) {
      test(`${key} closes it; the window is as it was and the focus back where it was`, async () => {
        await fillEveryField(page, '0');
        await typeInto(page, 5, '300');
        await typeInto(page, 8, 'abc');
        await user.click('#CheckBox18');
        await user.click('#Button7');
        assert.equal((await box()).open, true);
        await user.press(key);
        assert.equal((await box()).open, false);
        const state = await windowState(page);
        assert.equal(await user.evaluate(() => document.activeElement.id), 'Button7');

        // From the keyboard too: the focused button pressed with the space bar.
        await user.focus('#Button4');
        await user.press('Space');
        assert.equal((await box()).focus, 'ErrorBoxOk');
        await user.press(key);
        assert.equal(await user.evaluate(() => document.activeElement.id), 'Button4');
        assert.deepEqual(await windowState(page), state);
        assert.equal(state.result, '');
        assert.equal(state.texts[7], 'abc');
        assert.equal(state.ticks[17], true);
      });
    }

    // A pasted text may hold any character, a NUL among them, and be as long
    // as a field takes; the box quotes it whole.
    test('a pasted text is quoted whole', async () => {
      await fillEveryField(page, '0');
      for (const text of [`${'7'.repeat(described.fieldMaxLength - 1)}x`, '1\u00002']) {
        await user.fill('#Edit8', text);
        assert.equal(await user.evaluate(() => document.getElementById('Edit8').value), text, 'the field cut the text');
        await user.click('#Button1');
        assert.equal((await box()).text, `'${text}' is not a valid floating point value.`);
        await user.press('Enter');
      }
    });

    // A million characters pasted: the field keeps as many as it takes, and
    // the box that quotes them shows, laid out and painted, within a second,
    // the limit of an answer that keeps a user's flow of thought (uncut, up
    // to 3.7 s on a busy test machine and half a minute where it was found;
    // cut, under 0.3 s on the busy machine).
    test('a million pasted characters are cut to the field\'s length, and the box shows at once', async () => {
      await fillEveryField(page, '0');
      const pasted = `x${'7'.repeat(10 ** 6 - 1)}`;
      await user.click('#Edit8');
      await user.press('Control+A');
      await user.insertText(pasted);
      const kept = pasted.slice(0, described.fieldMaxLength);
      assert.ok((await user.evaluate(() => document.getElementById('Edit8').value)) === kept, 'not cut');
      const took = await user.evaluate(async () => {
        const start = performance.now();
        document.getElementById('Button1').click();
        await new Promise((shown) => requestAnimationFrame(() => setTimeout(shown)));
        return performance.now() - start;
      });
      assert.ok((await box()).text === `'${kept}' is not a valid floating point value.`, 'not quoted whole');
      assert.ok(took < 1000, `${took} ms from the click to the box shown`);
    });

    // Every field bad at first, each named after itself; mending the one the
    // box names brings up the next, until every field has been named once and
    // the command goes through.
    test('the box names each bad field as typed, one at a time', async () => {
      for (let n = 1; n <= editCount; ++n) {
        await user.fill(`#Edit${n}`, `bad${n}`);
      }
      const named = [];
      for (let i = 0; i < editCount; ++i) {
        await user.click('#Button1');
        const shown = await box();
        assert.equal(shown.open, true, `after ${named.join(', ')}`);
        const match = /^'bad(\d+)' is not a valid floating point value\.$/.exec(shown.text);
        assert.ok(match, shown.text);
        named.push(Number(match[1]));
        await user.press('Enter');
        await typeInto(page, named.at(-1), '0');
      }
      assert.equal(new Set(named).size, editCount);
      assert.equal(named[0], 8, 'Edit8 is read first');
      await user.click('#Button1');
      assert.equal((await box()).open, false);
      assert.equal((await windowState(page)).result, 'масса равна 0кг');
    });
  });
}
