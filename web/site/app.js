// The page's script: wires each button to its command in the core,
// keeps the decimal mark in step with the browser's language, and offers
// what the desktop's result line offers: its menu, its keys, the steps, the
// help and the «Задача» view. Every word and number it shows comes from the
// core or from the page the build wrote.

const byId = (id) => document.getElementById(id);
const form = byId('Form1');
const result = byId('Label1');
const errorBox = byId('ErrorBox');
const steps = byId('Steps');
const help = byId('Help');
const problem = byId('Problem');
const menu = byId('ResultMenu');

// --- The core: what the page asks of it, and what waits for it. ---

// The core once it is ready. Till then what the user asks of it waits and
// runs in order as soon as it is; if it cannot load, nothing runs and the
// result line says why.
let core = null;
let waiting = [];

function withCore(action) {
  if (core === null) {
    waiting?.push(action);
    return;
  }
  updateDecimalMark();
  action();
}

// The first Intl.NumberFormat takes tens of milliseconds: the mark is read
// when first needed or once the page is idle, and again after the browser's
// language changes.
let markStale = true;

function updateDecimalMark() {
  if (!markStale) {
    return;
  }
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === 'decimal');
  core.setDecimalSymbol(decimal ? decimal.value : '');
  markStale = false;
}

// Where the focus goes back to when a box, a menu or a side window closes.
function focusable(element) {
  return element instanceof HTMLElement && element !== document.body && element.isConnected ? element : null;
}

// --- The error box: modal, OK only, the focus back where it was. ---

let focusBeforeError = null;

function showError(text) {
  focusBeforeError = focusable(document.activeElement);
  byId('ErrorBoxText').textContent = text;
  errorBox.showModal();
  byId('ErrorBoxOk').focus();
}

byId('ErrorBoxOk').addEventListener('click', () => errorBox.close());
errorBox.addEventListener('close', () => {
  focusBeforeError?.focus();
  focusBeforeError = null;
});

// --- The result line: marked when not found, described for readers. ---

function markResult() {
  if (!core.hasResult()) {
    return;
  }
  const found = core.resultFound();
  result.classList.toggle('not-found', !found);
  if (found) {
    result.removeAttribute('aria-description');
  } else {
    result.setAttribute('aria-description', core.resultInShort());
  }
}

// The formulas in short, as the desktop's tool tip; worked out when asked for.
result.addEventListener('pointerenter', () =>
  withCore(() => {
    if (core.hasResult()) {
      result.title = core.resultInShort();
    }
  }),
);

// After a click, or a problem put into the window as a click would.
function showOutcome(outcome) {
  if (outcome.error !== undefined) {
    showError(outcome.error);
    return;
  }
  if (outcome.shown) {
    markResult();
    updateMenu();
    if (steps.open) {
      fillSteps();
    }
  }
}

// --- The side windows beside the main one: the steps, the help, the problem. ---

const sideFocus = new Map();

// On the right of the window, or on its left when there is no room; below
// it when neither side has room, so that it never hides a field.
function placeBeside(dialog) {
  const window = form.getBoundingClientRect();
  const gap = 8;
  const width = dialog.offsetWidth;
  const room = document.documentElement.clientWidth;
  let left;
  let top = window.top;
  if (window.right + gap + width <= room) {
    left = window.right + gap;
  } else if (window.left - gap - width >= 0) {
    left = window.left - gap - width;
  } else {
    left = Math.max(0, Math.min(window.left, room - width));
    top = window.bottom + gap;
  }
  dialog.style.left = `${left + scrollX}px`;
  dialog.style.top = `${top + scrollY}px`;
}

// The window grows with its result line on a narrow screen, and changes its
// layout with the screen's width: what stands beside or below it moves along.
new ResizeObserver(() => {
  for (const dialog of [steps, help, problem]) {
    if (dialog.open) {
      placeBeside(dialog);
    }
  }
}).observe(form);

function present(dialog, content) {
  if (!dialog.open) {
    sideFocus.set(dialog, focusable(document.activeElement));
    dialog.show();
    placeBeside(dialog);
  }
  content.focus();
}

function closeSide(dialog) {
  if (!dialog.open) {
    return;
  }
  const back = sideFocus.get(dialog);
  const hadFocus = dialog.contains(document.activeElement);
  dialog.close();
  if (hadFocus && back) {
    back.focus();
  }
}

function fillSteps() {
  const lines = core.stepLines().map((line) => {
    const element = document.createElement('div');
    element.textContent = line;
    return element;
  });
  byId('StepsText').replaceChildren(...lines);
}

function showSteps() {
  if (!core.hasResult()) {
    return;
  }
  fillSteps();
  present(steps, byId('StepsText'));
}

function fillHelp() {
  // The core's own markup: headings, lists and bold, its numbers escaped.
  byId('HelpText').innerHTML = core.guideHtml();
}

function showHelp() {
  fillHelp();
  present(help, byId('HelpText'));
}

// Side windows that share a place overlap: the one last focused or clicked
// is on top.
let topmost = 0;

function raise(dialog) {
  topmost += 1;
  dialog.style.zIndex = String(topmost);
}

for (const [dialog, close] of [[steps, 'StepsClose'], [help, 'HelpClose'], [problem, 'ProblemClose']]) {
  byId(close).addEventListener('click', () => closeSide(dialog));
  dialog.addEventListener('pointerdown', () => raise(dialog));
  // Closed, it hands the focus back to where it last came from.
  dialog.addEventListener('focusin', (event) => {
    raise(dialog);
    const from = focusable(event.relatedTarget);
    if (from && !dialog.contains(from) && !menu.contains(from)) {
      sideFocus.set(dialog, from);
    }
  });
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      closeSide(dialog);
    }
  });
}
byId('StepsHelp').addEventListener('click', showHelp);

// --- The «Задача» view: a problem typed as in a notebook, and its solution
// as it is typed. The address #zadacha opens it. ---

const paper = byId('Paper');
const problemText = byId('ProblemText');
const solution = byId('ProblemSolution');
const intoWindow = byId('IntoWindow');
const problemFragment = '#zadacha';
let worked = null;
let shownHtml = '';
let pendingRead = 0;

function fillSolution() {
  clearTimeout(pendingRead);
  pendingRead = 0;
  solution.removeAttribute('aria-busy');
  worked = core.solveProblem(problemText.value);
  // The core's own markup, the typed text in it escaped. Written only when
  // it changes, so that a reader hears a new solution once.
  if (worked.html !== shownHtml) {
    solution.innerHTML = worked.html;
    shownHtml = worked.html;
  }
  intoWindow.setAttribute('aria-disabled', String(!worked.canEnter));
  if (worked.canEnter) {
    intoWindow.removeAttribute('title');
    intoWindow.removeAttribute('aria-description');
  } else {
    intoWindow.title = worked.why;
    intoWindow.setAttribute('aria-description', worked.why);
  }
}

// The solution of the text as it is now, even within a pause of typing.
function currentSolution() {
  if (pendingRead !== 0) {
    fillSolution();
  }
  return worked;
}

// Read again once the typing pauses; till then a reader waits for it.
problemText.addEventListener('input', () => {
  clearTimeout(pendingRead);
  pendingRead = setTimeout(fillSolution, 150);
  solution.setAttribute('aria-busy', 'true');
});

function showProblem() {
  if (!problem.open) {
    fillSolution();
  }
  present(problem, problemText);
  // While the view is open the page prints its solution, on the desktop's
  // paper; closed, the window as it shows.
  paper.media = 'print';
  if (location.hash !== problemFragment) {
    history.replaceState(history.state, '', problemFragment);
  }
}

problem.addEventListener('close', () => {
  paper.media = 'not all';
  if (location.hash === problemFragment) {
    history.replaceState(history.state, '', location.pathname + location.search);
  }
});

addEventListener('hashchange', () => {
  if (location.hash === problemFragment) {
    withCore(showProblem);
  } else {
    closeSide(problem);
  }
});

for (const key of byId('InsertKeys').querySelectorAll('button')) {
  // A press keeps the focus, and a phone's keyboard, in the text.
  key.addEventListener('mousedown', (event) => event.preventDefault());
  key.addEventListener('click', () => {
    problemText.focus();
    // As if typed: into the undo history, and read like typing.
    if (!document.execCommand('insertText', false, key.textContent)) {
      problemText.setRangeText(key.textContent, problemText.selectionStart, problemText.selectionEnd, 'end');
      problemText.dispatchEvent(new Event('input'));
    }
  });
}

byId('CopySolution').addEventListener('click', () => copyText(currentSolution().text));
byId('PrintSolution').addEventListener('click', () => {
  currentSolution();
  window.print();
});
intoWindow.addEventListener('click', () => {
  if (currentSolution().canEnter) {
    showOutcome(core.enterProblem(problemText.value));
  }
});

// --- The result line's menu. ---

const items = {
  copy: byId('CopyResult'),
  steps: byId('ShowSteps'),
  problem: byId('ShowProblem'),
  help: byId('ShowHelp'),
};
let focusBeforeMenu = null;

function enabledItems() {
  return Object.values(items).filter((item) => item.getAttribute('aria-disabled') !== 'true');
}

// Copy and the steps need a result; F1 belongs to the steps once there is
// one, to the help before.
function updateMenu(has = core.hasResult()) {
  for (const item of [items.copy, items.steps]) {
    item.setAttribute('aria-disabled', String(!has));
  }
  for (const item of [items.problem, items.help]) {
    item.setAttribute('aria-disabled', 'false');
  }
  const withKey = has ? items.steps : items.help;
  for (const item of [items.steps, items.help]) {
    const keyed = item === withKey;
    item.querySelector('.keys').hidden = !keyed;
    if (keyed) {
      item.setAttribute('aria-keyshortcuts', item.dataset.keys);
    } else {
      item.removeAttribute('aria-keyshortcuts');
    }
  }
  for (const item of [items.copy, items.problem]) {
    item.setAttribute('aria-keyshortcuts', item.dataset.keys);
  }
}

// Where the engine has popovers the menu is one, in the top layer above
// everything. Where it has none (Chrome 113, Firefox 124, Safari 16 and
// before) it is a plain element, out of the window's box, which would clip
// it, and above the side windows when it opens. The page writes
// it hidden, so that it covers nothing until this decides.
const popovers = typeof menu.togglePopover === 'function';
if (popovers) {
  menu.popover = 'manual';
  menu.hidden = false;
} else {
  document.body.append(menu);
}

const menuOpen = () => (popovers ? menu.matches(':popover-open') : !menu.hidden);

// The ⋮ button by the stacked window's result line says whether it is open.
const markMenuButton = (shown) => byId('OpenResultMenu').setAttribute('aria-expanded', String(shown));

function showMenu(shown) {
  if (popovers) {
    menu.togglePopover(shown);
  } else {
    menu.hidden = !shown;
    if (shown) {
      raise(menu);
    }
  }
  markMenuButton(shown);
}
// A popover also closes by itself: a click elsewhere, Escape.
menu.addEventListener('toggle', (event) => markMenuButton(event.newState === 'open'));

function openMenu(x, y) {
  updateMenu();
  focusBeforeMenu = focusable(document.activeElement);
  showMenu(true);
  const room = document.documentElement;
  const left = Math.max(0, Math.min(x, room.clientWidth - menu.offsetWidth));
  const top = Math.max(0, Math.min(y, room.clientHeight - menu.offsetHeight));
  menu.style.left = `${left}px`;
  menu.style.top = `${top}px`;
  enabledItems()[0]?.focus();
}

function closeMenu() {
  if (!menuOpen()) {
    return;
  }
  showMenu(false);
  focusBeforeMenu?.focus();
  focusBeforeMenu = null;
}

function openMenuAtResult() {
  const line = result.getBoundingClientRect();
  openMenu(line.left, line.bottom);
}

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Without the Clipboard API (a page not served securely): the copy
    // command, given the text as it copies.
    const give = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
    };
    document.addEventListener('copy', give);
    document.execCommand('copy');
    document.removeEventListener('copy', give);
  }
}

function copyResult() {
  if (core.hasResult()) {
    copyText(result.textContent);
  }
}

const actions = new Map([
  [items.copy, copyResult],
  [items.steps, showSteps],
  [items.problem, showProblem],
  [items.help, showHelp],
]);

function choose(item) {
  if (item.getAttribute('aria-disabled') === 'true') {
    return;
  }
  closeMenu();
  actions.get(item)();
}

for (const item of Object.values(items)) {
  item.addEventListener('click', () => choose(item));
}

menu.addEventListener('keydown', (event) => {
  const enabled = enabledItems();
  const at = enabled.indexOf(document.activeElement);
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (step !== undefined) {
    enabled[(at + step + enabled.length) % enabled.length].focus();
  } else if (event.key === 'Home' || event.key === 'End') {
    enabled[event.key === 'Home' ? 0 : enabled.length - 1].focus();
  } else if (event.key === 'Enter' || event.key === ' ') {
    if (at >= 0) {
      choose(enabled[at]);
    }
  } else if (event.key === 'Escape' || event.key === 'Tab') {
    closeMenu();
  } else {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
});

document.addEventListener('pointerdown', (event) => {
  if (menuOpen() && !menu.contains(event.target)) {
    closeMenu();
  }
});

// As on the desktop the result line takes no focus: a right click on it
// leaves the focus where it was.
result.addEventListener('mousedown', (event) => {
  if (event.button === 2) {
    event.preventDefault();
  }
});

// Right click, or a long press on a touch screen.
result.addEventListener('contextmenu', (event) => {
  event.preventDefault();
  withCore(() => openMenu(event.clientX, event.clientY));
});

// Where the window is stacked on a narrow screen, buttons beside the result
// line open its menu and the «Задача» view.
byId('OpenResultMenu').addEventListener('click', () => withCore(openMenuAtResult));
byId('OpenProblem').addEventListener('click', () => withCore(showProblem));

// The keys work wherever the focus is, fields included: Ctrl+C, Ctrl+V and
// Ctrl+A stay a field's own. Shift+F10 and the menu key open the result
// line's menu, which takes no focus itself.
document.addEventListener('keydown', (event) => {
  if (errorBox.open || menuOpen()) {
    return;
  }
  const inSide = help.contains(document.activeElement) || steps.contains(document.activeElement);
  if (event.key === 'F1' && !event.ctrlKey && !event.altKey && !event.shiftKey) {
    event.preventDefault();
    withCore(() => (core.hasResult() && !inSide ? showSteps() : showHelp()));
  } else if (event.code === 'KeyC' && event.ctrlKey && event.shiftKey && !event.altKey) {
    event.preventDefault();
    withCore(copyResult);
  } else if (event.code === 'KeyN' && event.ctrlKey && !event.shiftKey && !event.altKey) {
    event.preventDefault();
    withCore(showProblem);
  } else if ((event.key === 'F10' && event.shiftKey) || event.key === 'ContextMenu') {
    event.preventDefault();
    withCore(openMenuAtResult);
  }
});

// --- Start: every control answers at once; what needs the core waits for it. ---

for (const button of form.querySelectorAll('button')) {
  const number = Number(button.id.slice('Button'.length));
  button.addEventListener('click', () => withCore(() => showOutcome(core.click(number))));
}

addEventListener('languagechange', () => {
  markStale = true;
  withCore(() => {
    if (steps.open) {
      fillSteps();
    }
    if (help.open) {
      fillHelp();
    }
    if (problem.open) {
      fillSolution();
    }
    markResult();
  });
});
if (location.hash === problemFragment) {
  withCore(showProblem);
}

// The core has been loading since the page's head was read (its inline
// script); where a host's policy stopped that script, it starts here.
// core.js missing is one more way for it to fail.
const coreLoading = self.fizikaCore ?? import('./core.js').then((module) => module.core);
coreLoading.then(
  (loaded) => {
    core = loaded;
    // Nothing is shown yet: the menu needs no word from the core.
    updateMenu(false);
    for (const action of waiting) {
      // The error box is modal: what came after it would not have reached
      // the window.
      if (!errorBox.open) {
        withCore(action);
      }
    }
    waiting = [];
    document.body.dataset.ready = '1';
    (window.requestIdleCallback ?? setTimeout)(updateDecimalMark);
    registerWorker();
  },
  (error) => {
    waiting = null;
    result.replaceChildren(byId('LoadFailed').content.cloneNode(true));
    result.querySelector('button').addEventListener('click', () => location.reload());
    console.error(error);
  },
);

// --- Updates. ---

// Registered once the core is ready, so that the first worker's downloads
// wait for the page's; sw.js itself always comes from the server, so that a
// new version is seen at once. A new version waits until asked: this page
// keeps the files it was opened with, says that a newer one is ready, and
// «Обновить» lets it take over and reloads.
let newVersion = null;

function offerNewVersion(worker) {
  const offer = () => {
    // On a first visit the installed worker is the first: nothing is older.
    if (worker.state === 'installed' && navigator.serviceWorker.controller) {
      newVersion = worker;
      byId('NewVersion').hidden = false;
    }
  };
  worker.addEventListener('statechange', offer);
  offer();
}

function registerWorker() {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(
    (registration) => {
      for (const worker of [registration.waiting, registration.installing]) {
        if (worker) {
          offerNewVersion(worker);
        }
      }
      registration.addEventListener('updatefound', () => offerNewVersion(registration.installing));
    },
    () => {
      // Served where workers are not allowed: the page works, online only.
    },
  );
}
byId('UpdateReload').addEventListener('click', () => {
  if (newVersion?.state !== 'installed') {
    location.reload();
    return;
  }
  navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
  newVersion.postMessage('take over');
});
