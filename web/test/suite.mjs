// The full browser suite (scripts/web-tests.sh runs it after the smoke test): the page in both
// phone orientations, a turn of the phone, a hidden page, the privacy page, a browser without
// WebGL 2 and storage that is refused or full. Screenshots and figures go to OUT (default
// build/web-test/). Prints one line per case and "N passed, N failed" at the end.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import * as h from './harness.mjs';

const out = process.env.OUT || join(h.root, 'build', 'web-test');
mkdirSync(out, { recursive: true });
const server = await h.serve();
const browser = await h.launch();
const cases = [];
const test = (name, body) => cases.push({ name, body });

// Frames the page draws in a second of the browser's own clock.
const frameRate = p => p.page.evaluate(() => new Promise(done => {
  let frames = 0;
  const start = performance.now();
  const count = () => (performance.now() - start < 3000 ? (frames++, requestAnimationFrame(count))
                                                         : done(frames * 1000 / (performance.now() - start)));
  requestAnimationFrame(count);
}));

async function fightIn(width, height, scale) {
  const p = await h.phone(browser, width, height, scale);
  const firstFrame = await h.open(p, server.url);
  const fight = await h.startFight(p);
  return { p, firstFrame, fight };
}

for (const [width, height] of [[844, 390], [390, 844]]) {
  test(`a fight with touch controls at ${width}x${height}`, async () => {
    const { p, firstFrame } = await fightIn(width, height, 2);
    const s = await h.state(p);
    assert.deepEqual(s.screen, [width * 2, height * 2], 'the game draws at the device pixel ratio');
    for (const c of ['JoystickArea', 'PUNCHButton', 'KICKButton', 'BLOCKButton', 'DODGEButton'])
      assert.ok(s.controls[c], `${c} is not on screen`);
    await p.page.waitForTimeout(2000);
    await h.dragJoystick(p, 25, -50, 1500,
                         () => p.page.screenshot({ path: join(out, `fight-${width}x${height}.png`) }));
    const fps = await frameRate(p);
    assert.deepEqual(p.problems, []);
    await p.context.close();
    return `first frame ${firstFrame} ms, ${fps.toFixed(1)} frames a second at pixel ratio 2`;
  });
}

test('turning the phone resizes the game', async () => {
  const p = await h.phone(browser, 844, 390, 1);
  await h.open(p, server.url);
  await h.until(p, 'the landscape screen', s => s.screen && s.screen[0] === 844 && s.screen[1] === 390);
  await p.page.setViewportSize({ width: 390, height: 844 });
  await h.until(p, 'the portrait screen', s => s.screen[0] === 390 && s.screen[1] === 844);
  await p.context.close();
});

test('a hidden page pauses the fight and suspends the sound', async () => {
  const { p } = await fightIn(844, 390, 1);
  await h.tap(p, 'PUNCHButton');  // a gesture, so the sound may start
  await p.page.waitForFunction(() => ringsidePage.sound() === 'running');
  const setHidden = hidden => p.page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await h.until(p, 'the pause', s => s.paused);
  await p.page.waitForFunction(() => ringsidePage.sound() === 'suspended');
  await setHidden(false);
  await p.page.waitForFunction(() => ringsidePage.sound() === 'running');
  assert.ok((await h.state(p)).paused, 'the fight waits for the player after the page comes back');
  await p.context.close();
});

test('read more opens the privacy page in a new tab', async () => {
  const p = await h.phone(browser, 844, 390, 1);
  await h.open(p, server.url);
  await h.until(p, 'the consent screen', s => s.scene === 'consent' && s.controls.ReadMore);
  const [tab] = await Promise.all([p.context.waitForEvent('page'), h.tap(p, 'ReadMore')]);
  await tab.waitForLoadState();
  assert.match(tab.url(), /\/privacy\/index\.html$/);
  assert.equal(new URL(tab.url()).host, new URL(server.url).host);
  await p.context.close();
});

test('without WebGL 2 the page says so and loads nothing', async () => {
  const p = await h.phone(browser, 844, 390, 1);
  await p.page.addInitScript(() => { delete window.WebGL2RenderingContext; });
  const asked = [];
  p.page.on('request', r => asked.push(new URL(r.url()).pathname));
  await p.page.goto(server.url);
  await p.page.waitForSelector('#failed:not([hidden])');
  assert.match(await p.page.textContent('#why'), /WebGL 2/);
  assert.ok(!asked.some(a => /index\.(js|wasm|data)$/.test(a)), `it downloaded ${asked.join(', ')}`);
  await p.context.close();
});

test('refused storage: the game plays and says progress will not be kept', async () => {
  const p = await h.phone(browser, 844, 390, 1);
  await p.page.addInitScript(() => { delete window.indexedDB; });
  await h.open(p, server.url);
  assert.match(await p.page.textContent('#note'), /Progress will not be kept/);
  await h.tap(p, 'Accept');
  await h.until(p, 'the main menu', s => s.scene === 'mainMenue');
  await p.context.close();
});

test('full storage: a failed save is said, and the game goes on', async () => {
  const p = await h.phone(browser, 844, 390, 1);
  await p.page.addInitScript(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await h.open(p, server.url);
  await h.tap(p, 'Accept');  // accepting saves
  await p.page.waitForSelector('#note:not([hidden])');
  assert.match(await p.page.textContent('#note'), /Progress will not be kept/);
  await h.until(p, 'the main menu', s => s.scene === 'mainMenue');
  await p.context.close();
});

let passed = 0, failed = 0;
try {
  for (const c of cases) {
    try {
      const note = await c.body();
      console.log(`ok   ${c.name}${note ? ': ' + note : ''}`);
      passed++;
    } catch (e) {
      console.log(`FAIL ${c.name}: ${e.message}`);
      failed++;
    }
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
