#pragma once
// What every page writer of a run asks before it writes a piece: whether the
// run writes the printable version or an editor's preview, and which layout
// the run's style settings chose. A writer takes them from this base, so the
// questions are asked one way in every writer.

class CTovrin1Doc;

class RunModes {
public:
    explicit RunModes(const CTovrin1Doc& doc) : m_run(doc) {}

    // The printable version: every page goes into one shared document.
    bool Print() const;
    // An editor's preview of one page.
    bool Preview() const;
    // A style sheet is in use: span and div classes instead of font tags.
    bool Sheet() const;
    // Division layout instead of layout tables.
    bool Block() const;

private:
    const CTovrin1Doc& m_run;
};
