// node-odbc with its defaults: texts with "£", "é" and "€", a date, an amount and a NULL; a text
// and a number parameter (node-odbc describes its markers); an error's ODBC 3 state; texts
// whose UTF-8 is longer than their column's width.
//   node clients_test.js DRIVER_LIBRARY WORK_DIR   (the odbc module from NODE_PATH)
let odbc;
try {
  odbc = require('odbc');
} catch (e) {
  console.log('the odbc module is not installed (scripts/install-deps.sh installs it): skipped');
  process.exit(77);
}
const assert = require('assert');

const [driver, work] = process.argv.slice(2);
let passed = 0;
let failed = 0;
function check(what, fn) {
  try {
    fn();
    passed++;
    console.log(`ok   ${what}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${what}: ${e.message}`);
  }
}

(async () => {
  const connection = await odbc.connect(`DRIVER={${driver}};DIR=${work}/company;UID=MANAGER`);
  const rows = await connection.query(
    'SELECT ACCOUNT_REF, NAME, CREDIT_LIMIT, DATE_ACCOUNT_OPENED FROM SALES_LEDGER ORDER BY ACCOUNT_REF');
  check('texts, amounts, dates and a NULL', () => assert.deepStrictEqual(rows.map((r) => ({...r})), [
    {ACCOUNT_REF: 'CAF001', NAME: 'Café Crème £5 Ltd', CREDIT_LIMIT: 1500.5, DATE_ACCOUNT_OPENED: '2021-03-04'},
    {ACCOUNT_REF: 'MUL002', NAME: 'Müller & Söhne €', CREDIT_LIMIT: 250.25, DATE_ACCOUNT_OPENED: null},
    {ACCOUNT_REF: 'PLA003', NAME: 'Plain Ltd', CREDIT_LIMIT: 10, DATE_ACCOUNT_OPENED: '2019-12-31'},
  ]));
  const refs = await connection.query('SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ? AND CREDIT_LIMIT > ?',
                                      ['Müller & Söhne €', 100]);
  check('a text and a number parameter', () => assert.deepStrictEqual(refs.map((r) => r.ACCOUNT_REF), ['MUL002']));
  let state = '';
  try {
    await connection.query('SELECT NOPE FROM SALES_LEDGER');
  } catch (e) {
    state = e.odbcErrors && e.odbcErrors[0].state;
  }
  check('an unknown column fails with 42S22', () => assert.strictEqual(state, '42S22'));
  await connection.close();

  const wide = await odbc.connect(`DRIVER={${driver}};DIR=${work}/widths;UID=MANAGER`);
  const names = await wide.query('SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY ACCOUNT_REF');
  const bound = await wide.query('SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ?', ['€'.repeat(60)]);
  check('60 "é" and 60 "€" read and bound whole', () => {
    assert.deepStrictEqual(names.map((r) => [r.ACCOUNT_REF, r.NAME]), [['WID001', 'é'.repeat(60)], ['WID002', '€'.repeat(60)]]);
    assert.deepStrictEqual(bound.map((r) => r.ACCOUNT_REF), ['WID002']);
  });
  await wide.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.log(`FAIL ${e.message} ${JSON.stringify(e.odbcErrors || [])}`);
  process.exit(1);
});
