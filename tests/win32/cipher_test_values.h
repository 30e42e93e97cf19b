// The installation values of the cipher in the Wine tests: the test component's class and
// interface, and a key and initialisation vector of the test installation only.
#pragma once

#define CORVANT_TEST_CIPHER_CLASS "{6D1B0C52-3E7A-4B8E-9C1F-2A4D5E6F7081}"
#define CORVANT_TEST_CIPHER_INTERFACE "{9A3E5F10-7B2C-4D6E-8F01-23456789ABCD}"
#define CORVANT_TEST_CIPHER_KEY "603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4"
#define CORVANT_TEST_CIPHER_IV "000102030405060708090A0B0C0D0E0F"
