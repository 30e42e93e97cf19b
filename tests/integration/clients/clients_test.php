<?php
// PHP's odbc extension and PDO_ODBC with their defaults: texts with "£", "é" and "€", a date,
// an amount and a NULL; a text and a number parameter (odbc_execute describes its markers,
// PDO sends its values at execution, bindValue too); texts whose UTF-8 is longer than their
// column's width.
//   php clients_test.php DRIVER_LIBRARY WORK_DIR
$connection = "DRIVER={" . $argv[1] . "};DIR=" . $argv[2] . "/company;UID=MANAGER";
$passed = 0;
$failures = 0;
function check($ok, $what) {
    global $passed, $failures;
    echo ($ok ? "ok   " : "FAIL ") . $what . "\n";
    $ok ? $passed++ : $failures++;
}
$expected = [
    ["CAF001", "Café Crème £5 Ltd", "1500.50", "2021-03-04"],
    ["MUL002", "Müller & Söhne €", "250.25", null],
    ["PLA003", "Plain Ltd", "10.00", "2019-12-31"],
];
$select = "SELECT ACCOUNT_REF, NAME, CREDIT_LIMIT, DATE_ACCOUNT_OPENED FROM SALES_LEDGER ORDER BY ACCOUNT_REF";
$byName = "SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ? AND CREDIT_LIMIT > ?";

$odbc = odbc_connect($connection, "", "");
check($odbc !== false, "odbc_connect");
$rows = [];
$result = odbc_exec($odbc, $select);
while ($row = odbc_fetch_array($result)) $rows[] = array_values($row);
check($rows === $expected, "odbc: texts, amounts, dates and a NULL " . json_encode($rows, JSON_UNESCAPED_UNICODE));
$statement = odbc_prepare($odbc, $byName);
check(odbc_execute($statement, ["Müller & Söhne €", 100]), "odbc_execute with a text and a number " . odbc_errormsg($odbc));
$row = odbc_fetch_array($statement);
check($row !== false && $row["ACCOUNT_REF"] === "MUL002", "odbc: the parameters select MUL002");

$pdo = new PDO("odbc:" . $connection);
$pdo->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
$rows = $pdo->query($select)->fetchAll(PDO::FETCH_NUM);
check($rows === $expected, "PDO: texts, amounts, dates and a NULL " . json_encode($rows, JSON_UNESCAPED_UNICODE));
$statement = $pdo->prepare($byName);
$statement->execute(["Café Crème £5 Ltd", 1000]);
check($statement->fetchAll(PDO::FETCH_COLUMN) === ["CAF001"], "PDO execute([...]) with a text and a number");
$statement = $pdo->prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = :name");
$statement->bindValue(":name", "Müller & Söhne €");
$statement->execute();
check($statement->fetchAll(PDO::FETCH_COLUMN) === ["MUL002"], "PDO bindValue");
try {
    $pdo->query("SELECT NOPE FROM SALES_LEDGER");
    check(false, "PDO: an unknown column fails");
} catch (PDOException $e) {
    check($e->getCode() === "42S22", "PDO: an unknown column fails with 42S22 (" . $e->getCode() . ")");
}

// Both bind each text to a buffer sized from its column's description.
$wide = "DRIVER={" . $argv[1] . "};DIR=" . $argv[2] . "/widths;UID=MANAGER";
$wideNames = [["WID001", str_repeat("é", 60)], ["WID002", str_repeat("€", 60)]];
$wideSelect = "SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY ACCOUNT_REF";
$odbc = odbc_connect($wide, "", "");
$rows = [];
$result = odbc_exec($odbc, $wideSelect);
while ($row = odbc_fetch_array($result)) $rows[] = array_values($row);
check($rows === $wideNames, "odbc: 60 \"é\" and 60 \"€\" read whole");
$pdo = new PDO("odbc:" . $wide);
$pdo->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
check($pdo->query($wideSelect)->fetchAll(PDO::FETCH_NUM) === $wideNames, "PDO: 60 \"é\" and 60 \"€\" read whole");
$statement = $pdo->prepare("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ?");
$statement->execute([str_repeat("€", 60)]);
check($statement->fetchAll(PDO::FETCH_COLUMN) === ["WID002"], "PDO: 60 \"€\" bound whole");

echo "$passed passed, $failures failed\n";
exit($failures === 0 ? 0 : 1);
