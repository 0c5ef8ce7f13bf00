#pragma once
// The caret of the rich field the author is typing in, taken before the
// fields' texts are read (reading a rich field moves its caret) and put
// back afterwards, so that the author goes on typing where they were.

class Cedit2;

class TypingCaret {
public:
    TypingCaret();
    // Back where it was, while the same field keeps the keyboard in the
    // same form.
    void Restore() const;

private:
    Cedit2* m_field = nullptr;
    long m_start = 0;
    long m_end = 0;
    int m_form = 0;
};
