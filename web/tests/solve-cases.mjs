// The problems every front end is held to, commands/tests/solve-cases.json,
// read as the desktop's tests read them, and a problem typed into the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { typeInto } from './harness.mjs';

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
