// The problems every front end is held to, commands/tests/solve-cases.json,
// read as the desktop's tests read them; a problem typed into the page; and
// the test of them all, which each engine's test file runs: typed and
// clicked through the page as a user would, with the full stop (en-US) and
// the comma (ru-RU), each shows its sentence with nothing else changed, or
// its error box with nothing changed at all. After each error, answers that
// a disturbed arithmetic would change must come out the same.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { boxCount, described, editCount, openPage, siteAndBrowser, typeInto, userOf, windowState } from './harness.mjs';

export const table = JSON.parse(
  readFileSync(fileURLToPath(new URL('../../commands/tests/solve-cases.json', import.meta.url)), 'utf8'),
);

export function solveCase(name) {
  const c = table.cases.find((each) => each.name === name);
  assert.ok(c, `no shared problem named ${name}`);
  return c;
}

export const numberOf = (name, prefix) => {
  const match = new RegExp(`^${prefix}([0-9]+)$`).exec(name);
  assert.ok(match, `${name} is no ${prefix}`);
  return Number(match[1]);
};

// Texts are written with the comma, and a run with another mark puts it in
// place of every comma, unless the case is limited to one mark.
export function typedWith(c, text, mark) {
  return c.mark !== undefined || mark === ',' ? text : text.replaceAll(',', mark);
}

export function fieldText(c, edit, mark) {
  for (const [name, text] of Object.entries(c.fields ?? {})) {
    if (numberOf(name, 'Edit') === edit) {
      return typedWith(c, text, mark);
    }
  }
  return typedWith(c, c.others ?? '0', mark);
}

// A case typed into a page just opened, with the comma: every field it does
// not name filled at once, the ones it names typed key by key, its boxes
// clicked.
export async function typeCase(page, c) {
  for (const field of await page.locator('input[id^="Edit"]').all()) {
    await field.fill(c.others ?? '0');
  }
  for (const [name, text] of Object.entries(c.fields ?? {})) {
    await typeInto(page, numberOf(name, 'Edit'), text);
  }
  for (const box of c.ticks ?? []) {
    await page.click(`#${box}`);
  }
}

const settings = [
  { locale: 'ru-RU', mark: ',' },
  { locale: 'en-US', mark: '.' },
];

// The shared problems in that engine, both marks at once, each in a browser
// context of its own. Each engine has a test file of its own, and so a
// time limit of its own.
export function testSharedProblems(engine) {
  const site = siteAndBrowser(engine);
  describe(`shared problems show their sentence or their error box in ${engine}`, { concurrency: true }, () => {
    for (const { locale, mark } of settings) {
      test(`with "${mark}" (${locale})`, async () => {
        const { context, page, problems } = await openPage(site.browser, site.server.url, { locale });
        const user = userOf(page);
        const solveButtons = described.controls
          .filter((control) => control.kind === 'Button' && control.number !== described.firstStepButton)
          .map((control) => control.number);

        // Counts the error boxes that open, and reads the window and the box
        // in one go.
        await user.evaluate(() => {
          window.boxesShown = 0;
          const box = document.getElementById('ErrorBox');
          new MutationObserver(() => {
            window.boxesShown += box.open ? 1 : 0;
          }).observe(box, { attributes: true, attributeFilter: ['open'] });
        });
        const look = async () => {
          const [state, box] = await Promise.all([
            windowState(page),
            user.evaluate(() => ({
              shown: window.boxesShown,
              open: document.getElementById('ErrorBox').open,
              text: document.getElementById('ErrorBoxText').textContent,
            })),
          ]);
          return { state, box };
        };

        // Retypes only the fields that differ and clicks only the boxes that
        // do, as a user turns one problem into the next.
        async function enter(c) {
          const wanted = { texts: [], ticks: [] };
          for (let n = 1; n <= editCount; ++n) {
            wanted.texts.push(fieldText(c, n, mark));
          }
          const ticked = new Set((c.ticks ?? []).map((name) => numberOf(name, 'CheckBox')));
          for (let n = 1; n <= boxCount; ++n) {
            wanted.ticks.push(ticked.has(n));
          }
          let state = await windowState(page);
          for (let n = 1; n <= editCount; ++n) {
            if (state.texts[n - 1] !== wanted.texts[n - 1]) {
              await typeInto(page, n, wanted.texts[n - 1]);
            }
          }
          for (let n = 1; n <= boxCount; ++n) {
            if (state.ticks[n - 1] !== wanted.ticks[n - 1]) {
              await user.click(`#CheckBox${n}`);
            }
          }
          state = await windowState(page);
          assert.deepEqual(state.texts, wanted.texts, `${c.name}: typing`);
          assert.deepEqual(state.ticks, wanted.ticks, `${c.name}: ticking`);
          return state;
        }

        async function run(c) {
          const typed = await enter(c);
          const buttons = c.button === '*' ? solveButtons : [numberOf(c.button, 'Button')];
          let { box } = await look();
          for (const button of buttons) {
            const name = `${c.name}, Button${button}`;
            const before = box.shown;
            await user.click(`#Button${button}`);
            let state;
            ({ state, box } = await look());
            if (c.error !== undefined) {
              assert.equal(box.shown, before + 1, `${name}: no error box`);
              assert.equal(box.text, typedWith(c, c.error, mark), name);
              assert.deepEqual(state, typed, `${name}: the error changed the window`);
              await user.press('Enter');
              ({ state, box } = await look());
              assert.equal(box.open, false, `${name}: Enter left the box open`);
              assert.deepEqual(state, typed, `${name}: closing the box changed the window`);
            } else {
              assert.equal(box.shown, before, `${name}: an error box`);
              assert.deepEqual(state, { ...typed, result: typedWith(c, c.sentence, mark) }, name);
            }
          }
        }

        const afterAnError = [
          'm / 9 just below the half',
          'm / 7 further below the half',
          'a result that needs the full 64-bit significand',
        ].map(solveCase);

        let ran = 0;
        for (const c of table.cases) {
          if (c.mark !== undefined && c.mark !== mark) {
            continue;
          }
          ++ran;
          await run(c);
          if (c.error !== undefined) {
            for (const next of afterAnError) {
              await run(next);
            }
          }
        }
        assert.ok(ran > 70, `only ${ran} cases ran`);
        assert.deepEqual(problems, []);
        await context.close();
      });
    }
  });
}
