// Character tables of the stored code pages, one row per byte from 0x80 to 0xFF.
#include "conversion/codepage_tables.h"

#include <cstddef>

namespace corvant {
namespace {

constexpr std::array<char16_t, 128> Latin1High() {
  std::array<char16_t, 128> high{};
  for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<char16_t>(0x80 + i);
  return high;
}

}  // namespace

// Windows code page 1252 (Western European). The five bytes it leaves undefined keep the
// C1 control of their own number, as Windows itself maps them, so no stored byte is lost.
const CodePageTable kWindows1252Table{1252, {
    u'\u20AC',  // 0x80 euro sign
    u'\u0081',  // 0x81 undefined in 1252: kept as the C1 control
    u'\u201A',  // 0x82 single low-9 quotation mark
    u'\u0192',  // 0x83 latin small letter f with hook
    u'\u201E',  // 0x84 double low-9 quotation mark
    u'\u2026',  // 0x85 horizontal ellipsis
    u'\u2020',  // 0x86 dagger
    u'\u2021',  // 0x87 double dagger
    u'\u02C6',  // 0x88 modifier letter circumflex accent
    u'\u2030',  // 0x89 per mille sign
    u'\u0160',  // 0x8A latin capital letter s with caron
    u'\u2039',  // 0x8B single left-pointing angle quotation mark
    u'\u0152',  // 0x8C latin capital ligature oe
    u'\u008D',  // 0x8D undefined in 1252: kept as the C1 control
    u'\u017D',  // 0x8E latin capital letter z with caron
    u'\u008F',  // 0x8F undefined in 1252: kept as the C1 control
    u'\u0090',  // 0x90 undefined in 1252: kept as the C1 control
    u'\u2018',  // 0x91 left single quotation mark
    u'\u2019',  // 0x92 right single quotation mark
    u'\u201C',  // 0x93 left double quotation mark
    u'\u201D',  // 0x94 right double quotation mark
    u'\u2022',  // 0x95 bullet
    u'\u2013',  // 0x96 en dash
    u'\u2014',  // 0x97 em dash
    u'\u02DC',  // 0x98 small tilde
    u'\u2122',  // 0x99 trade mark sign
    u'\u0161',  // 0x9A latin small letter s with caron
    u'\u203A',  // 0x9B single right-pointing angle quotation mark
    u'\u0153',  // 0x9C latin small ligature oe
    u'\u009D',  // 0x9D undefined in 1252: kept as the C1 control
    u'\u017E',  // 0x9E latin small letter z with caron
    u'\u0178',  // 0x9F latin capital letter y with diaeresis
    u'\u00A0',  // 0xA0 no-break space
    u'\u00A1',  // 0xA1 inverted exclamation mark
    u'\u00A2',  // 0xA2 cent sign
    u'\u00A3',  // 0xA3 pound sign
    u'\u00A4',  // 0xA4 currency sign
    u'\u00A5',  // 0xA5 yen sign
    u'\u00A6',  // 0xA6 broken bar
    u'\u00A7',  // 0xA7 section sign
    u'\u00A8',  // 0xA8 diaeresis
    u'\u00A9',  // 0xA9 copyright sign
    u'\u00AA',  // 0xAA feminine ordinal indicator
    u'\u00AB',  // 0xAB left-pointing double angle quotation mark
    u'\u00AC',  // 0xAC not sign
    u'\u00AD',  // 0xAD soft hyphen
    u'\u00AE',  // 0xAE registered sign
    u'\u00AF',  // 0xAF macron
    u'\u00B0',  // 0xB0 degree sign
    u'\u00B1',  // 0xB1 plus-minus sign
    u'\u00B2',  // 0xB2 superscript two
    u'\u00B3',  // 0xB3 superscript three
    u'\u00B4',  // 0xB4 acute accent
    u'\u00B5',  // 0xB5 micro sign
    u'\u00B6',  // 0xB6 pilcrow sign
    u'\u00B7',  // 0xB7 middle dot
    u'\u00B8',  // 0xB8 cedilla
    u'\u00B9',  // 0xB9 superscript one
    u'\u00BA',  // 0xBA masculine ordinal indicator
    u'\u00BB',  // 0xBB right-pointing double angle quotation mark
    u'\u00BC',  // 0xBC vulgar fraction one quarter
    u'\u00BD',  // 0xBD vulgar fraction one half
    u'\u00BE',  // 0xBE vulgar fraction three quarters
    u'\u00BF',  // 0xBF inverted question mark
    u'\u00C0',  // 0xC0 latin capital letter a with grave
    u'\u00C1',  // 0xC1 latin capital letter a with acute
    u'\u00C2',  // 0xC2 latin capital letter a with circumflex
    u'\u00C3',  // 0xC3 latin capital letter a with tilde
    u'\u00C4',  // 0xC4 latin capital letter a with diaeresis
    u'\u00C5',  // 0xC5 latin capital letter a with ring above
    u'\u00C6',  // 0xC6 latin capital letter ae
    u'\u00C7',  // 0xC7 latin capital letter c with cedilla
    u'\u00C8',  // 0xC8 latin capital letter e with grave
    u'\u00C9',  // 0xC9 latin capital letter e with acute
    u'\u00CA',  // 0xCA latin capital letter e with circumflex
    u'\u00CB',  // 0xCB latin capital letter e with diaeresis
    u'\u00CC',  // 0xCC latin capital letter i with grave
    u'\u00CD',  // 0xCD latin capital letter i with acute
    u'\u00CE',  // 0xCE latin capital letter i with circumflex
    u'\u00CF',  // 0xCF latin capital letter i with diaeresis
    u'\u00D0',  // 0xD0 latin capital letter eth
    u'\u00D1',  // 0xD1 latin capital letter n with tilde
    u'\u00D2',  // 0xD2 latin capital letter o with grave
    u'\u00D3',  // 0xD3 latin capital letter o with acute
    u'\u00D4',  // 0xD4 latin capital letter o with circumflex
    u'\u00D5',  // 0xD5 latin capital letter o with tilde
    u'\u00D6',  // 0xD6 latin capital letter o with diaeresis
    u'\u00D7',  // 0xD7 multiplication sign
    u'\u00D8',  // 0xD8 latin capital letter o with stroke
    u'\u00D9',  // 0xD9 latin capital letter u with grave
    u'\u00DA',  // 0xDA latin capital letter u with acute
    u'\u00DB',  // 0xDB latin capital letter u with circumflex
    u'\u00DC',  // 0xDC latin capital letter u with diaeresis
    u'\u00DD',  // 0xDD latin capital letter y with acute
    u'\u00DE',  // 0xDE latin capital letter thorn
    u'\u00DF',  // 0xDF latin small letter sharp s
    u'\u00E0',  // 0xE0 latin small letter a with grave
    u'\u00E1',  // 0xE1 latin small letter a with acute
    u'\u00E2',  // 0xE2 latin small letter a with circumflex
    u'\u00E3',  // 0xE3 latin small letter a with tilde
    u'\u00E4',  // 0xE4 latin small letter a with diaeresis
    u'\u00E5',  // 0xE5 latin small letter a with ring above
    u'\u00E6',  // 0xE6 latin small letter ae
    u'\u00E7',  // 0xE7 latin small letter c with cedilla
    u'\u00E8',  // 0xE8 latin small letter e with grave
    u'\u00E9',  // 0xE9 latin small letter e with acute
    u'\u00EA',  // 0xEA latin small letter e with circumflex
    u'\u00EB',  // 0xEB latin small letter e with diaeresis
    u'\u00EC',  // 0xEC latin small letter i with grave
    u'\u00ED',  // 0xED latin small letter i with acute
    u'\u00EE',  // 0xEE latin small letter i with circumflex
    u'\u00EF',  // 0xEF latin small letter i with diaeresis
    u'\u00F0',  // 0xF0 latin small letter eth
    u'\u00F1',  // 0xF1 latin small letter n with tilde
    u'\u00F2',  // 0xF2 latin small letter o with grave
    u'\u00F3',  // 0xF3 latin small letter o with acute
    u'\u00F4',  // 0xF4 latin small letter o with circumflex
    u'\u00F5',  // 0xF5 latin small letter o with tilde
    u'\u00F6',  // 0xF6 latin small letter o with diaeresis
    u'\u00F7',  // 0xF7 division sign
    u'\u00F8',  // 0xF8 latin small letter o with stroke
    u'\u00F9',  // 0xF9 latin small letter u with grave
    u'\u00FA',  // 0xFA latin small letter u with acute
    u'\u00FB',  // 0xFB latin small letter u with circumflex
    u'\u00FC',  // 0xFC latin small letter u with diaeresis
    u'\u00FD',  // 0xFD latin small letter y with acute
    u'\u00FE',  // 0xFE latin small letter thorn
    u'\u00FF',  // 0xFF latin small letter y with diaeresis
}};

// ISO 8859-1: every byte is the character of the same number.
const CodePageTable kLatin1Table{28591, Latin1High()};

}  // namespace corvant
