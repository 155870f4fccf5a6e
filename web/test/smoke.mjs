// The browser smoke test (CI runs it): on a landscape phone, the page starts the game, the
// consent is accepted and a fight started by touches, the joystick dragged and punch tapped
// until the opponent has lost health; after a reload the consent is remembered and the
// progress is the same.
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const server = await h.serve();
const browser = await h.launch();
try {
  const p = await h.phone(browser, 844, 390);
  const firstFrame = await h.open(p, server.url);
  // Toward the opponent, then punches, until one lands. A slow machine's player may be knocked
  // out first: the page is then opened again for a new fight, three fights at most.
  let before, now;
  for (let fights = 0; fights < 3 && !(now && now.fight.opponent < before); fights++) {
    if (fights > 0) await h.open(p);
    now = await h.startFight(p);
    before = now.fight.opponent;
    for (let round = 0; round < 30 && now.fight.opponent >= before && now.fight.player > 0; round++) {
      if (round % 4 === 0) await h.dragJoystick(p, 0, -60, 400);
      await h.tap(p, 'PUNCHButton', 500);
      now = await h.state(p);
    }
  }
  assert.ok(now.fight.opponent < before, `the opponent kept all its health: ${JSON.stringify(now.fight)}`);
  const kept = { coins: now.coins, level: now.level };
  await p.page.waitForFunction(() => !ringsidePage.saving());
  assert.equal(await p.page.evaluate(() => ringsidePage.storage()), 'ok');

  await h.open(p);
  await h.until(p, 'the menu after a reload', s => s.scene === 'mainMenue');
  const after = await h.state(p);
  assert.deepEqual({ coins: after.coins, level: after.level }, kept);
  assert.deepEqual(p.problems, []);
  console.log(`smoke: first frame ${firstFrame} ms; opponent health ${before} -> ${now.fight.opponent}; ` +
              `progress kept over a reload (${JSON.stringify(kept)})`);
} finally {
  await browser.close();
  server.stop();
}
