#pragma once
// What every manifest form writes around its own records: the course's
// values and the file in its encoding, the organisation's frame, the
// resources every package carries (the shared graphics, each media asset,
// the extra pages), the end of a unit's resource, and the file written
// with the schemas it names. A form writes its records through the
// callbacks, so the frame knows nothing of what a record holds.

#include "publish/PackageFiles.h"
#include "publish/PackageValues.h"
#include "publish/XmlOut.h"

#include <functional>
#include <vector>

class CTovrin1Doc;

// A unit's number in `format` (one %ld), as identifiers and comments name it.
CString ManifestNumber(const char16_t* format, int n);

class ManifestFrame {
    CTovrin1Doc& m_doc;
    const char16_t* m_scormType;
    PackageFile m_file;

public:
    // The LMS forms name the kind of every resource in this attribute of
    // theirs ("adlcp:scormtype" or "adlcp:scormType"); the plain form has
    // none (nullptr).
    ManifestFrame(CTovrin1Doc& doc, const char16_t* scormTypeAttribute);

    const PackageValues v;
    XmlOut out;

    // The root element: the package's identifier, `version`, the namespace
    // declarations in their order, and each namespace with its schema file.
    struct SchemaPlace {
        const char16_t* ns;
        const char16_t* file;
    };
    void OpenManifest(const char16_t* version, std::initializer_list<XmlAttr> declarations,
                      std::initializer_list<SchemaPlace> schemas);
    // <organizations> and <organization> with the course's title.
    void OpenOrganization();
    void CloseOrganization();
    // A unit's item as the LMS forms write it: visible, with the launch
    // parameter when the course has one.
    void OpenLmsItem(const PackageUnit& unit);
    // <resources>, which Finish ends.
    void OpenResources();
    // <resource> of web content, of the kind `scormType` where the form
    // names kinds, with `href` when not empty.
    void OpenResource(const CString& id, const char16_t* scormType, const CString& href = CString());
    void GraphicsResource();
    void AssetResources(AssetForm form, const std::function<void(const MediaAsset&)>& record);
    void ExtrasResource(const std::function<void()>& record);
    // A unit's files and, where `dependencies`, the shared resources it
    // uses; then the resource ends.
    void CloseUnitResource(const std::vector<CString>& files, bool dependencies);
    // Ends the resources and the manifest, writes the file whole and, once
    // written, copies `schemas` beside it; -1 when it could not be written.
    int Finish(const std::vector<CString>& schemas);
};
