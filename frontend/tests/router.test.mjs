// The router's page hooks: `leave` may refuse or ask before the page changes,
// `enter` runs once the new page is on show, and navigations are taken in order.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { loadModules } from './support/bundle.mjs';

globalThis.window ??= globalThis; // toasts time themselves with window.setTimeout

/** A fresh router and store, as a new page load has them. */
const loadRouter = () => loadModules("export * from './router'; export { store } from './store';");

/** Registers the three pages with hooks that record their calls in `log`. */
function pagesWithLog(router, hooks = {}) {
  const log = [];
  for (const name of ['main', 'editor', 'mapping']) {
    router.registerPage(name, {
      enter: async () => {
        log.push(`enter ${name}`);
        await hooks[name]?.enter?.();
      },
      leave: async (to) => {
        log.push(`leave ${name}->${to}`);
        return hooks[name]?.leave ? hooks[name].leave(to) : true;
      },
    });
  }
  return log;
}

const toastTexts = (store) => store.toasts.value.map((t) => `${t.kind}: ${t.message}`);

describe('router', () => {
  test('enters the first page without asking, then asks the shown page before each change', async () => {
    const router = await loadRouter();
    const log = pagesWithLog(router);
    assert.equal(await router.navigate('main'), true);
    assert.equal(await router.navigate('editor'), true);
    assert.equal(router.currentPage(), 'editor');
    assert.equal(await router.navigate('editor'), true, 'already there');
    assert.equal(await router.navigate('main'), true);
    assert.deepEqual(log, ['enter main', 'leave main->editor', 'enter editor', 'leave editor->main', 'enter main']);
  });

  const refusals = [
    { name: 'a leave answering false', leave: () => false, toast: [] },
    { name: 'a leave resolving false later', leave: () => new Promise((r) => setTimeout(() => r(false), 20)), toast: [] },
    {
      name: 'a leave that throws',
      leave: () => {
        throw new Error('无法读取编辑器状态');
      },
      toast: ['error: 无法读取编辑器状态'],
    },
  ];
  for (const { name, leave, toast } of refusals) {
    test(`${name} keeps the page and enters nothing`, async () => {
      const router = await loadRouter();
      const log = pagesWithLog(router, { editor: { leave } });
      await router.navigate('editor');
      assert.equal(await router.navigate('mapping'), false);
      assert.equal(router.currentPage(), 'editor');
      assert.equal(router.store.page.value, 'editor');
      assert.deepEqual(log, ['enter editor', 'leave editor->mapping']);
      assert.deepEqual(toastTexts(router.store), toast);
    });
  }

  test('a navigation asked for while the shown page is asking waits for that answer', async () => {
    const router = await loadRouter();
    let answer;
    let firstAsked;
    const firstQuestion = new Promise((r) => (firstAsked = r));
    const asked = [];
    const log = pagesWithLog(router, {
      editor: {
        leave: (to) => {
          asked.push(to);
          if (asked.length > 1) return true;
          // The first question is answered by the user later; the second at once.
          firstAsked();
          return new Promise((r) => (answer = r));
        },
      },
    });
    await router.navigate('editor');
    const first = router.navigate('mapping');
    const second = router.navigate('main');
    await firstQuestion;
    // The router chains promises only: once the microtasks queued so far have
    // run, a second question that did not wait would have been asked.
    await new Promise((r) => setImmediate(r));
    assert.deepEqual(asked, ['mapping'], 'the second waits for the first question');
    assert.equal(router.currentPage(), 'editor');
    answer(false);
    assert.equal(await first, false);
    assert.equal(await second, true);
    assert.equal(router.currentPage(), 'main');
    assert.deepEqual(log, ['enter editor', 'leave editor->mapping', 'leave editor->main', 'enter main']);
  });

  test('a failing enter is toasted, and the page it failed to load stays on show', async () => {
    const router = await loadRouter();
    pagesWithLog(router, {
      mapping: {
        enter: () => {
          throw new Error('映射表读取失败');
        },
      },
    });
    await router.navigate('main');
    assert.equal(await router.navigate('mapping'), true);
    assert.equal(router.currentPage(), 'mapping');
    assert.deepEqual(toastTexts(router.store), ['error: 映射表读取失败']);
  });
});
