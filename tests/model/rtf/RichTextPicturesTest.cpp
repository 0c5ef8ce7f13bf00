/*
 * Follows local pictures both ways between img tags in RTF text and the picture groups the control
 * shows. Embedding replaces a hidden tag by a group and adds an entry with the tag's attributes to
 * a list; the way back finds the entry by the start of the group's hex data, its key, and writes
 * the tag again. Since the control may write the data differently, keys can be refreshed in
 * between, which relies on list and text having the same order.
 */
#include "model/rtf/RichTextPictures.h"

#include "LxrTestPaths.h"
#include "imaging/RtfPictureGroup.h"
#include "model/rtf/cPict.h"
#include "platform/core/CObList.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The entries in list order, still owned by the list: the pointers dangle once the list is cleared
// or its entries are turned back into tags.
std::vector<cPict*> Entries(const CObList& list) {
  std::vector<cPict*> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(static_cast<cPict*>(list.GetNext(pos)));
  return out;
}

// The list holds plain pointers, so each entry has to be deleted as it is taken out.
void Clear(CObList& list) {
  while (!list.IsEmpty()) delete static_cast<cPict*>(list.RemoveHead());
}

class RichTextPicturesTest : public WithTestFolder {
 protected:
  void SetUp() override {
    std::ifstream in(LXR_FIXTURES_DIR "/content/picture600x300.png", std::ios::binary);
    folder.WriteFile(u"Pic.png", std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void TearDown() override { Clear(pictures); }

  // Makes real groups but notes each path first, so a test can tell which files were asked for.
  // The function refers to the fixture and must not outlive it.
  PictureGroupMaker Maker() {
    return [this](const CString& path, int& w, int& h, int& ww, int& wh) {
      paths.push_back(path);
      return MakeRtfPictureGroup(path, RtfPictureSettings(), w, h, ww, wh);
    };
  }

  CObList pictures;
  std::vector<CString> paths;
};

// The tag gives a width of 50 alone; the height follows from the file's 600 x 300 as 25. At 15
// twips a pixel the goals are 750 and 375.
TEST_F(RichTextPicturesTest, HiddenImgTagsOfLocalPicturesBecomePictureGroups) {
  CString work = u"a\\v <IMG src=\"graphics/Pic.png\" width=\"50\" alt=\"x\">\\v0 b";
  EmbedPictures(work, pictures, folder.Path(), Maker());
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], folder(u"Pic.png"));
  // Position 1, right after the "a", shows that the \v before the tag is gone, while the \v0 after
  // it stays. 89504e47 is the start of the PNG signature in hex.
  EXPECT_EQ(work.Find(u"{{\\pict\\pngblip\\picwgoal750\\pichgoal375 89504e47"), 1) << work.Left(60).ToUtf8();
  EXPECT_EQ(work.Right(6), CString(u"}\\v0 b"));
  const auto e = Entries(pictures);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->szFileName, CString(u"Pic.png"));
  EXPECT_EQ(e[0]->szWidthText, CString(u"50"));
  // Stays empty although a height was worked out, so the entry still tells what the tag itself
  // said.
  EXPECT_EQ(e[0]->szHeightText, CString(u""));
  EXPECT_EQ(e[0]->iWidth, 50);
  EXPECT_EQ(e[0]->iHeight, 25);
  EXPECT_EQ(e[0]->iLoadedWidth, 600);
  EXPECT_EQ(e[0]->iLoadedHeight, 300);
  EXPECT_EQ(e[0]->szOther, CString(u"alt=\"x\" "));
  EXPECT_TRUE(e[0]->szKey.Left(8) == CString(u"89504e47"));
}

TEST_F(RichTextPicturesTest, TagsThatNameNoReadablePictureStayHidden) {
  MessageBoxRecorder boxes;
  // A web address, a path leading out of the folder, a file that doesn't exist and a name without
  // an extension. Just the third gets as far as the group maker.
  const CString work = u"\\v <img src=\"http://example.org/Pic.png\">\\v0 \\v <img src=\"graphics/../Pic.png\">\\v0 "
                       u"\\v <img src=\"graphics/missing.png\">\\v0 \\v <img src=\"graphics/x\">\\v0 ";
  CString out = work;
  EmbedPictures(out, pictures, folder.Path(), Maker());
  EXPECT_EQ(out, work);
  EXPECT_TRUE(pictures.IsEmpty());
  ASSERT_EQ(paths.size(), 1u) << "only the plain file name is read";
  EXPECT_EQ(paths[0], folder(u"missing.png"));
}

// A control's picture group: goal sizes in twips, data in lines.
CString Group(int goalW, int goalH, const char16_t* hex) {
  CString g;
  g.Format(u"{\\pict\\pngblip\\picw10\\pich10\\picwgoal%d\\pichgoal%d\r\n%s\r\n}", goalW, goalH, hex);
  return g;
}

// A new entry shown at its natural size. The caller puts it in a list, which then has to delete
// it.
cPict* Entry(const char16_t* key, int loadedW, int loadedH, const char16_t* widthText = u"",
             const char16_t* heightText = u"", const char16_t* other = u"") {
  auto* p = new cPict;
  p->SetKey(key);
  p->szFileName = u"Pic.png";
  p->iLoadedWidth = p->iWidth = loadedW;
  p->iLoadedHeight = p->iHeight = loadedH;
  p->szWidthText = widthText;
  p->szHeightText = heightText;
  p->szOther = other;
  return p;
}

TEST_F(RichTextPicturesTest, PictureGroupsBecomeImgTags) {
  struct Case {
    const char* name;
    int goalW, goalH;  // twips; 15 a pixel
    const char16_t* widthText;
    const char16_t* heightText;
    int rootPaths;
    const char16_t* tag;
  };
  // A numeric text in the entry wins over the group's size, as "50" does over 600. Otherwise a
  // side is written when it is more than 10 pixels off the loaded size: 305 against 300 is left
  // out, 200 is written. "auto" isn't numeric, so that row's width comes from the group.
  const Case cases[] = {
      {"natural size within 10 pixels: no size", 600 * 15, 305 * 15, u"", u"", 1,
       u"{<img src=\"graphics/Pic.png\" alt=\"x\" />}"},
      {"numeric texts are written as they stand", 600 * 15, 300 * 15, u"50", u"+25", 0,
       u"{<img src=\"../graphics/Pic.png\" width=\"50\" height=\"+25\" alt=\"x\" />}"},
      {"a height off by more than 10 pixels, the width within", 605 * 15, 200 * 15, u"", u"", 1,
       u"{<img src=\"graphics/Pic.png\" height=\"200\" alt=\"x\" />}"},
      {"both off", 100 * 15, 50 * 15, u"auto", u"", 1,
       u"{<img src=\"graphics/Pic.png\" width=\"100\" height=\"50\" alt=\"x\" />}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is in upper case and the group's data in lower case; they must match all the same.
    pictures.AddTail(Entry(u"ABCDEF", 600, 300, c.widthText, c.heightText, u"alt=\"x\" "));
    CString work = u"a" + Group(c.goalW, c.goalH, u"abcdef") + u"b";
    PictureTagSettings s;
    s.rootPaths = c.rootPaths;
    PicturesToTags(work, pictures, s);
    EXPECT_EQ(work, u"a" + CString(c.tag) + u"b");
    EXPECT_TRUE(pictures.IsEmpty());
  }
}

// Two entries share the key aa11, and each match uses one up, so the first group gets "first" and
// the later one "second". The groups bb22 and cc33 have no entry and are asked about once each.
TEST_F(RichTextPicturesTest, SameDataFindsEntriesInOrderAndNewPicturesAskOnce) {
  pictures.AddTail(Entry(u"aa11", 10, 10, u"", u"", u"title=\"first\" "));
  pictures.AddTail(Entry(u"aa11", 10, 10, u"", u"", u"title=\"second\" "));
  pictures.AddTail(Entry(u"gone", 10, 10));
  CString work = Group(150, 150, u"aa11") + Group(150, 150, u"bb22") + Group(150, 150, u"aa11") +
                 Group(150, 150, u"cc33");
  std::vector<CString> asked;
  PictureTagSettings s;
  s.newPicture = [&](const CString& group) {
    asked.push_back(group);
    // The answer is plain text and gets escaped for RTF: é becomes \'e9 and the braces \{ and \}.
    // The empty second answer leaves an empty group.
    return asked.size() == 1 ? CString(u"<img src=\"graphics/new.png\" alt=\"caf\u00e9 {1}\"/>") : CString();
  };
  PicturesToTags(work, pictures, s);
  EXPECT_EQ(work, CString(u"{<img src=\"graphics/Pic.png\" title=\"first\" />}"
                          u"{<img src=\"graphics/new.png\" alt=\"caf\\'e9 \\{1\\}\"/>}"
                          u"{<img src=\"graphics/Pic.png\" title=\"second\" />}{}"));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], Group(150, 150, u"bb22"));
  EXPECT_TRUE(pictures.IsEmpty()) << "entries of pictures no longer in the text are deleted";
}

// The old keys match nothing in the text; the first group's data goes to the first entry, the
// second's to the second.
TEST_F(RichTextPicturesTest, KeysAreRefreshedByPosition) {
  pictures.AddTail(Entry(u"old1", 10, 10));
  pictures.AddTail(Entry(u"old2", 10, 10));
  RefreshPictureKeys(u"x" + Group(15, 15, u"NEW1") + Group(15, 15, u"new2"), pictures);
  const auto e = Entries(pictures);
  EXPECT_EQ(e[0]->szKey, CString(u"NEW1"));
  EXPECT_EQ(e[1]->szKey, CString(u"new2"));
}

// What counts is the first blank and the first carriage return. In the second text the blank comes
// later, so the key starts at "cd" and runs on across the line break. A key is cut at 400
// characters.
TEST(RtfPictureKeyTest, AfterTheLaterOfBlankAndCarriageReturn) {
  EXPECT_EQ(RtfPictureKey(u"\\pict\\pngblip\\picwgoal15 ab\r\ncd} "), CString(u"cd"));
  EXPECT_EQ(RtfPictureKey(u"\\pict\\pngblip\r\nab cd\r\nef"), CString(u"cdef"));
  EXPECT_EQ(RtfPictureKey(u"\\pict " + CString(u'a', 500)).GetLength(), 400);
}

}  // namespace
