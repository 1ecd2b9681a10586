#pragma once
// The one bounded copy that every text result of the parameters layer goes through, and the text length
// a host asks parameter names, labels and displays with (its buffers hold that many characters plus the
// terminator).

constexpr int kHostTextLength = 8;

/// Copies at most maxChars characters of text into buffer and writes the terminating zero after them,
/// so buffer must hold maxChars + 1 characters. A null buffer or a negative maxChars writes nothing; a
/// null text copies as the empty text. Never reads past the end of text.
void kq_copyText(char* buffer, const char* text, int maxChars) noexcept;
