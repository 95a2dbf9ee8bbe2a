// A finger on the page over the DevTools protocol, shared by the browser
// test and the web benchmark: down at the first point, moved through the
// others in small steps a frame apart, lifted at the last.
"use strict";
const sleep = ms => new Promise(r => setTimeout(r, ms));
const centre = r => ({x: r.x + r.width / 2, y: r.y + r.height / 2});

async function trace(cdp, points) {
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent",
    {type, touchPoints: type === "touchEnd" ? [] : [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}]});
  await touch("touchStart", points[0]);
  await sleep(60);
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1], b = points[i];
    for (let s = 1; s <= 4; s++) {
      await touch("touchMove", {x: a.x + (b.x - a.x) * s / 4, y: a.y + (b.y - a.y) * s / 4});
      await sleep(16);
    }
  }
  await sleep(40);
  await touch("touchEnd", points[points.length - 1]);
}

module.exports = {sleep, centre, trace};
