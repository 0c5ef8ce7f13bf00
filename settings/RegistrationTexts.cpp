/*
 * Maps the rows of the registration form to the texts of three course elements. The table pairs
 * most rows with a member of cRegInfo, so reading and storing are one loop over member pointers,
 * and the two rows with a null pointer are handled by name. Reading works on a constant document
 * and creates nothing in it. Storing and the defaults command go through CourseSetting, which
 * supplies the elements to write to, and both mark the document modified.
 */
#include "settings/RegistrationTexts.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/html/CourseIdentifier.h"
#include "platform/core/Resources.h"
#include "settings/CourseSettingElem.h"
#include "settings/TestServerElem.h"

namespace {

constexpr UINT kInstructions = 14475;
constexpr UINT kScoreOnPage = 14594;
constexpr UINT kScoreToServer = 14595;
constexpr UINT kServerTextDefault = 14661;

// Joins the common instructions with one of two score texts, chosen by whether the score goes to
// the server or stays on the page.
CString ParameterText(bool server)
{
    return LoadResString(kInstructions) + LoadResString(server ? kScoreToServer : kScoreOnPage);
}

cTestInfo2& CourseParameters(CTovrin1Doc& doc)
{
    // The lambda supplies the first text of a newly made element, in the on-page form.
    // ReadRegistration shows the same text while the element is missing.
    return CourseSetting(doc.lstElem, doc.p_testInfo2, [](cTestInfo2& parms) { parms.szText = ParameterText(false); });
}

} // namespace

void NewRegistration(cRegInfo& reg, const CTovrin1Doc& doc)
{
    reg.iSave = 1;
    reg.iNew = 1;
    // Has to come before the colour and the identifier, so that the general defaults cannot
    // replace the values taken from this course.
    reg.SetDefaults();
    reg.clrRegTitle = doc.clrTitle;
    reg.course_id = CourseIdentifier(doc.szCourseName);
}

cRegInfo& CourseRegistration(CTovrin1Doc& doc)
{
    return CourseSetting(doc.lstElem, doc.p_regInfo, [&doc](cRegInfo& reg) { NewRegistration(reg, doc); });
}

// The position in this table is the row number, shared with the layout's cases, the spelling order
// and the form array. Moving or inserting an entry means changing all of them, together with
// kParameterTextRow and kServerTextRow, which must keep naming the two null entries.
const std::array<RegistrationRow, kRegistrationRows> kRegistrationTable = {{
    {25271, 191, &cRegInfo::false_txt, false, 0},
    {25272, 190, &cRegInfo::true_txt, false, 0},
    {14647, 14648, &cRegInfo::grade_txt, false, 0},
    {15849, 101, &cRegInfo::lang, false, 0},
    {25131, 25130, &cRegInfo::charset, true, 0},
    {14656, 14475, nullptr, false, 0},
    {14625, 14626, &cRegInfo::score_info, false, 0},
    {14627, 14628, &cRegInfo::mastery, false, 0},
    {25110, 25109, &cRegInfo::failed, false, 0},
    {14629, 14630, &cRegInfo::missed, false, 0},
    {1315, 1316, &cRegInfo::progauth, false, 0},
    {1317, 1318, &cRegInfo::progexp, false, 0},
    {25806, 25805, &cRegInfo::notauth, false, 25807},
    {25810, 25808, &cRegInfo::expauth, false, 25811},
    {14613, 14614, &cRegInfo::surv_tit, false, 0},
    {14643, 14644, &cRegInfo::next_txt, false, 0},
    {14645, 14646, &cRegInfo::back_txt, false, 0},
    {25302, 25303, &cRegInfo::gradebtn, true, 0},
    {17434, 25344, &cRegInfo::resetOrder, true, 0},
    {23910, 23909, &cRegInfo::feedback, false, 0},
    {25304, 25305, &cRegInfo::hintshow, true, 0},
    {25306, 25307, &cRegInfo::hinthide, true, 0},
    {14602, 14603, nullptr, false, 0},
    {14631, 14632, &cRegInfo::last_txt, false, 0},
    {14633, 14634, &cRegInfo::first_txt, false, 0},
    {14635, 14636, &cRegInfo::user_text, false, 0},
    {14637, 14638, &cRegInfo::pass_txt, false, 0},
    {14649, 14650, &cRegInfo::reg_txt, false, 0},
    {14604, 14605, &cRegInfo::reg_tit, false, 0},
    {14660, 14610, &cRegInfo::reg_instr, false, 0},
    {14606, 14607, &cRegInfo::reg_vertit, false, 0},
    {14608, 14609, &cRegInfo::reg_verinstr, false, 0},
    {24333, 24334, &cRegInfo::reg_retitle, false, 0},
    {24335, 24336, &cRegInfo::reg_retext, false, 0},
    {24337, 24338, &cRegInfo::reg_reinstr, false, 0},
    {24339, 24340, &cRegInfo::reg_renew, false, 0},
    {14611, 14612, &cRegInfo::fail_tit, false, 0},
    {14615, 14616, &cRegInfo::surv_txt, false, 0},
    {14617, 14618, &cRegInfo::storetim_tit, false, 0},
    {14619, 14620, &cRegInfo::storetim_txt, false, 0},
    {5609, 5610, &cRegInfo::timeLimit, false, 0},
    {5614, 5615, &cRegInfo::attemptLimit, false, 0},
    {14621, 14622, &cRegInfo::score_tit, false, 0},
    {25885, 25884, &cRegInfo::locale, true, 0},
    {14623, 14624, &cRegInfo::score_txt, false, 0},
    {14639, 14640, &cRegInfo::cook_txt, false, 0},
    {14641, 14642, &cRegInfo::submit_txt, false, 0},
    {23904, 23903, &cRegInfo::questno, false, 0},
    {23906, 23905, &cRegInfo::youans, false, 0},
    {23908, 23907, &cRegInfo::corrans, false, 0},
}};

RegistrationForm ReadRegistration(const CTovrin1Doc& doc)
{
    // Stands in for a missing registration element, so the form can show the defaults while the
    // course stays unchanged. It lives at function level because reg may refer to it until the
    // rows are copied.
    cRegInfo fresh;
    if (!doc.p_regInfo)
        NewRegistration(fresh, doc);
    const cRegInfo& reg = doc.p_regInfo ? *doc.p_regInfo : fresh;
    RegistrationForm form;
    for (int i = 0; i < kRegistrationRows; ++i)
        if (const auto text = kRegistrationTable[static_cast<std::size_t>(i)].text)
            form[static_cast<std::size_t>(i)] = reg.*text;
    form[kParameterTextRow] = doc.p_testInfo2 ? doc.p_testInfo2->szText : ParameterText(false);
    // Without a test-server element the row shows kTestServerText, which is not the string the
    // defaults command puts there.
    form[kServerTextRow] = doc.p_testInfo ? doc.p_testInfo->szText : LoadResString(kTestServerText);
    return form;
}

void StoreRegistration(CTovrin1Doc& doc, const RegistrationForm& form)
{
    // All three elements are obtained before any text is written, so after a store the course has
    // each of them, even if nothing was typed.
    cRegInfo& reg = CourseRegistration(doc);
    cTestInfo& server = CourseTestInfo(doc);
    cTestInfo2& parms = CourseParameters(doc);
    parms.szText = form[kParameterTextRow];
    server.szText = form[kServerTextRow];
    for (int i = 0; i < kRegistrationRows; ++i)
        if (const auto text = kRegistrationTable[static_cast<std::size_t>(i)].text)
            reg.*text = form[static_cast<std::size_t>(i)];
    doc.SetModifiedFlag();
}

RegistrationForm RegistrationDefaults(CTovrin1Doc& doc)
{
    // Resets the element in the course itself, and the form is read only afterwards, so the rows
    // show the fresh defaults. Rows 5 and 22 are then replaced in the returned form alone; their
    // elements keep the old texts until StoreRegistration runs.
    CourseRegistration(doc).SetDefaults();
    doc.SetModifiedFlag();
    RegistrationForm form = ReadRegistration(doc);
    // Only the low 16 bits of iServer decide the wording, while ServerRowsEnabled looks at the
    // whole value: 0x10000 gives the on-page text here but enables the rows there.
    const bool server = doc.p_testInfo && (doc.p_testInfo->iServer & 0xFFFF) != 0;
    form[kParameterTextRow] = ParameterText(server);
    form[kServerTextRow] = LoadResString(kServerTextDefault);
    return form;
}

bool ServerRowsEnabled(const CTovrin1Doc& doc)
{
    // Without a test-server element the rows are disabled, though StoreRegistration still writes
    // them.
    return doc.p_testInfo && doc.p_testInfo->iServer != 0;
}
