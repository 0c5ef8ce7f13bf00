#pragma once
// A page editor that records what the document asks of it, for the
// launcher registry's page-editor slot:
//
//     FakePageEditor page;
//     DocLaunchers l;
//     l.pageEditor = [&page](CTovrin1Doc&) { return &page; };
//     DocLaunchersScope scope(std::move(l));

#include "document/DocEditors.h"

#include <string>
#include <vector>

// A page editor that records what the document asks of it.
class FakePageEditor : public PageEditor {
public:
    bool WindowCreated() const override { return created; }
    bool CreateFor(CTovrin1Doc&) override
    {
        calls.push_back("create");
        created = true;
        return true;
    }
    bool IsVisible() const override { return visible; }
    void ShowEditor() override
    {
        calls.push_back("show");
        visible = true;
    }
    void HideEditor() override
    {
        calls.push_back("hide");
        visible = false;
    }
    void Focus() override { calls.push_back("focus"); }
    void DestroyEditor() override
    {
        calls.push_back("destroy");
        created = false;
        visible = false;
    }
    void StorePage() override { calls.push_back("store"); }
    void SetChapterIndex(int c) override { chapter = c; }
    void SetReshown(int r) override { reshown = r; }
    void SetSettingUp(int s) override { settingUp.push_back(s); }
    void SelectTab(int t) override { tab = t; }
    void SetUpPage() override { calls.push_back("setup"); }
    void Redisplay() override { calls.push_back("redisplay"); }
    void OpenElementEditor(int k, int r) override
    {
        kind = k;
        row = r;
    }

    bool created = false;
    bool visible = false;
    int chapter = -1;
    int reshown = -1;
    int tab = -1;
    int kind = 0;
    int row = -1;
    std::vector<int> settingUp;
    std::vector<std::string> calls;
};
