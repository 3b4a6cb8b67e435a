#pragma once

class QString;

// True when the string holds a code-unit pattern that text decoded with the
// wrong character set leaves behind: a replacement character, a C1 control,
// or the Latin-1 / Windows-1252 reading of a UTF-8 lead byte or sequence.
// A correct text with Ä (U+00C4) or Æ (U+00C6) counts too.
bool looksLikeMojibake(const QString &text);
