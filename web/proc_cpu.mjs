// CPU seconds used so far by every process this script started (the
// browser's processes among them), from /proc; the clock runs at 100 ticks a
// second. Shared by the browser test and the load-time measurement.
import fs from 'node:fs';

export function cpuSeconds() {
  const parent = new Map(), used = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(+d, +f[1]);
      used.set(+d, (+f[11] + +f[12]) / 100);
    } catch { /* the process has gone */ }
  }
  let total = 0;
  for (const [pid, secs] of used) {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === process.pid) { total += secs; break; }
  }
  return total;
}
