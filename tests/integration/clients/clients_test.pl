# Perl's DBI with DBD::ODBC and its defaults: texts with "£", "é" and "€" (UTF-8 bytes, as the
# driver delivers narrow texts on Linux), a date, an amount and a NULL; a text and a number
# parameter; an error's ODBC 3 state; texts whose UTF-8 is longer than their column's width.
#   perl clients_test.pl DRIVER_LIBRARY WORK_DIR
use strict;
use warnings;
use utf8;
use DBI;
use Encode qw(encode_utf8);

my ($driver, $work) = @ARGV;
my ($passed, $failed) = (0, 0);
sub check {
  my ($ok, $what) = @_;
  print(($ok ? "ok   " : "FAIL ") . encode_utf8($what) . "\n");
  $ok ? $passed++ : $failed++;
}

my $dbh = DBI->connect("dbi:ODBC:DRIVER={$driver};DIR=$work/company;UID=MANAGER", "", "",
                       {RaiseError => 0, PrintError => 0});
check(defined $dbh, "connect " . ($DBI::errstr // ""));
my $rows = $dbh->selectall_arrayref(
  "SELECT ACCOUNT_REF, NAME, CREDIT_LIMIT, DATE_ACCOUNT_OPENED FROM SALES_LEDGER ORDER BY ACCOUNT_REF");
my @expected = (["CAF001", "Café Crème £5 Ltd", "1500.50", "2021-03-04"],
                ["MUL002", "Müller & Söhne €", "250.25", undef],
                ["PLA003", "Plain Ltd", "10.00", "2019-12-31"]);
my $same = @$rows == @expected;
for my $i (0 .. $#expected) {
  for my $j (0 .. 3) {
    my ($got, $want) = ($rows->[$i][$j], $expected[$i][$j]);
    $want = encode_utf8($want) if defined $want;
    $same &&= defined $got ? (defined $want && $got eq $want) : !defined $want;
  }
}
check($same, "texts, amounts, dates and a NULL");
my $refs = $dbh->selectcol_arrayref("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ? AND CREDIT_LIMIT > ?",
                                    undef, encode_utf8("Müller & Söhne €"), 100);
check($refs && "@$refs" eq "MUL002", "a text and a number parameter");
$dbh->do("SELECT NOPE FROM SALES_LEDGER");
check(($dbh->state // "") eq "42S22", "an unknown column fails with 42S22 (" . ($dbh->state // "") . ")");
$dbh->disconnect;

# DBD::ODBC binds each text to a buffer of its column's display size.
my $wide = DBI->connect("dbi:ODBC:DRIVER={$driver};DIR=$work/widths;UID=MANAGER", "", "",
                        {RaiseError => 0, PrintError => 0});
$rows = $wide->selectall_arrayref("SELECT ACCOUNT_REF, NAME FROM SALES_LEDGER ORDER BY ACCOUNT_REF");
my $whole = $rows && join("|", map { @$_ } @$rows) eq encode_utf8("WID001|" . "é" x 60 . "|WID002|" . "€" x 60);
$refs = $wide->selectcol_arrayref("SELECT ACCOUNT_REF FROM SALES_LEDGER WHERE NAME = ?", undef, encode_utf8("€" x 60));
check($whole && $refs && "@$refs" eq "WID002",
      "60 \"é\" and 60 \"€\" read and bound whole " . ($DBI::errstr // ""));
$wide->disconnect;
print "$passed passed, $failed failed\n";
exit($failed == 0 ? 0 : 1);
