// What the browser tests share: the page's server, Debian's chromium on SwiftShader, a phone's
// viewport with touch, touches sent the way a touch screen sends them (CDP), and the game's
// own account of what it shows (ringsidePage.state()).
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, '..', '..');

// Serves build/web (or RINGSIDE_WEB_DIR) on 127.0.0.1 at a free port until stop().
export async function serve() {
  const dir = process.env.RINGSIDE_WEB_DIR || join(root, 'build', 'web');
  const child = spawn('python3', [join(root, 'web', 'serve.py'), '--port', '0', '--dir', dir],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  // The pipe stays read to its end: a server whose stdout closed would die at its next line.
  let text = '';
  const url = await new Promise((resolve, reject) => {
    child.stdout.on('data', chunk => {
      text += chunk;
      const m = /serving (\S+)\n/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on('exit', () => reject(new Error('serve.py stopped before it listened: is the web build there? ' +
                                            '(cmake --build --preset web)')));
  });
  return { url, stop: () => child.kill() };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--autoplay-policy=user-gesture-required'],
  });
}

// A phone: width × height CSS pixels at the given pixel ratio, touch first.
export async function phone(browser, width, height, scale = 2) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, isMobile: true,
                                             hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push('page error: ' + e.message));
  page.on('console', m => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, problems };
}

// Opens the game (or, without url, loads the page again) and waits for its first frame;
// returns the milliseconds that took.
export async function open(p, url) {
  const start = Date.now();
  if (url) await p.page.goto(url, { timeout: 90000 });
  else await p.page.reload({ timeout: 90000 });
  await p.page.waitForFunction(() => document.getElementById('loading').hidden ||
                                     !document.getElementById('failed').hidden, null, { timeout: 90000 });
  const why = await p.page.evaluate(() => document.getElementById('failed').hidden ? '' : document.getElementById('why').textContent);
  if (why) throw new Error('the page could not start the game: ' + why);
  return Date.now() - start;
}

export const state = p => p.page.evaluate(() => ringsidePage.state());

// Waits until test(state) holds, polling the game; throws with the last state after seconds.
export async function until(p, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < end) {
    s = await state(p);
    if (test(s)) return s;
    await p.page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; the game shows ${JSON.stringify(s)}`);
}

// The centre of a shown control in CSS pixels (the game counts in device pixels).
export async function centre(p, name) {
  const s = await until(p, `control ${name}`, s => s.controls && s.controls[name]);
  const css = await p.page.evaluate(() => window.innerWidth);
  const k = css / s.screen[0];
  const [x0, y0, x1, y1] = s.controls[name];
  return { x: (x0 + x1) / 2 * k, y: (y0 + y1) / 2 * k };
}

async function touch(p, type, points) {
  await p.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((q, i) => ({ x: q.x, y: q.y, id: q.id ?? i })) });
}

// Presses a control for holdMs. The game reads touches once a frame, so a press must outlast a
// frame (on a software renderer a frame can take a quarter of a second) to be seen as held.
export async function tap(p, name, holdMs = 300) {
  const c = await centre(p, name);
  await touch(p, 'touchStart', [c]);
  await p.page.waitForTimeout(holdMs);
  await touch(p, 'touchEnd', []);
  await p.page.waitForTimeout(100);
}

// Holds a finger on the joystick's area and drags it by (dx, dy) CSS pixels in steps; while
// it is held, after holdMs, awaits whileHeld when given (a screenshot with the stick shown).
export async function dragJoystick(p, dx, dy, holdMs, whileHeld) {
  const c = await centre(p, 'JoystickArea');
  const from = { x: c.x, y: c.y, id: 7 };
  await touch(p, 'touchStart', [from]);
  for (let i = 1; i <= 6; i++) {
    await touch(p, 'touchMove', [{ x: from.x + dx * i / 6, y: from.y + dy * i / 6, id: 7 }]);
    await p.page.waitForTimeout(40);
  }
  await p.page.waitForTimeout(holdMs);
  if (whileHeld) await whileHeld();
  await touch(p, 'touchEnd', []);
}

// From the consent screen to a running fight, by touches only, through the main menu's button
// ("Play" or "Practice").
export async function startFight(p, button = 'Play') {
  await until(p, 'the consent or the menu', s => s.scene === 'consent' || s.scene === 'mainMenue');
  if ((await state(p)).scene === 'consent') await tap(p, 'Accept');
  await until(p, 'the main menu', s => s.scene === 'mainMenue' && s.controls[button], 30);
  await tap(p, button);
  return until(p, 'the fight with its touch controls', s => s.fight && s.controls.PUNCHButton, 60);
}
