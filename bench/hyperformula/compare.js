// node compare.js N: the generated sheet of bench/engine_sheet.h in
// hyperformula: build and calculate, then edit A1 a few times.
const { HyperFormula } = require('hyperformula');

const n = parseInt(process.argv[2] || '10000', 10);
const rows = [];
for (let i = 1; i <= n; i++) {
  rows.push([
    i % 100 + 1, i * 7 % 50, i * 0.5,
    `=A${i}+B${i}*2`,
    i === 1 ? '=D1' : `=D${i}+E${i - 1}`,
    `=ROUND(E${i}/3,2)`,
    `=IF(A${i}>50,D${i},C${i})`,
    `=SUM(A${i}:C${i})`,
    `=MAX(D${Math.max(1, i - 9)}:D${i})`,
    `=MOD(D${i},7)+SIGN(B${i}-25)`,
  ]);
}

// Process CPU time beside wall time: on a shared machine the wall clock also
// counts the time other programs held the processor.
const cpuMs = () => { const u = process.cpuUsage(); return (u.user + u.system) / 1000; };
let c0 = cpuMs();
let t0 = process.hrtime.bigint();
const hf = HyperFormula.buildFromArray(rows, { licenseKey: 'gpl-v3', maxRows: 1048576 });
const build = Number(process.hrtime.bigint() - t0) / 1e6;
const buildCpu = cpuMs() - c0;

const edits = 5;
let edit = 0;
let recomputed = 0;
c0 = cpuMs();
for (let k = 0; k < edits; k++) {
  t0 = process.hrtime.bigint();
  recomputed = hf.setCellContents({ sheet: 0, row: 0, col: 0 }, [[42 + k]]).length;
  edit += Number(process.hrtime.bigint() - t0) / 1e6;
}
const editCpu = (cpuMs() - c0) / edits;
const show = (col) => String(hf.getCellValue({ sheet: 0, row: n - 1, col })).replace('.', ',');
console.log(`hyperformula\tN=${n}\tbuild+calc_ms=${build.toFixed(1)}\tbuild+calc_cpu_ms=${buildCpu.toFixed(1)}` +
            `\trecalc_after_edit_ms=${(edit / edits).toFixed(2)}\trecalc_after_edit_cpu_ms=${editCpu.toFixed(2)}` +
            `\tchanged=${recomputed}\tE${n}=${show(4)}\tI${n}=${show(8)}`);
