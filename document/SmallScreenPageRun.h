#pragma once
// Whether the generation run under way writes the small-screen start page
// (pdavw with the run's extension, and pdabk.png) with the site. Generate
// from the window asks for it for the length of its run; the run writes the
// page before it archives the folder, so that the archive holds every file
// the folder gets. Runs without a window leave the page out.

class SmallScreenPageRun {
public:
    SmallScreenPageRun();
    ~SmallScreenPageRun();
    SmallScreenPageRun(const SmallScreenPageRun&) = delete;
    SmallScreenPageRun& operator=(const SmallScreenPageRun&) = delete;

    // True while a SmallScreenPageRun lives.
    static bool Wanted();

private:
    bool m_previous;
};
