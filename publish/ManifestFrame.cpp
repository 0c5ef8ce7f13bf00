/*
 * Writes the parts of imsmanifest.xml that the manifest forms share, into the public XmlOut that a
 * form also uses for its own elements. The calls must follow the document order: OpenManifest, the
 * organization opened and closed, OpenResources, the resources, then Finish. Several methods leave
 * an element open for the caller to fill and end.
 */
#include "publish/ManifestFrame.h"

#include "document/CTovrin1Doc.h"

// The cast to long matches the %ld in the format. The width is a minimum: S%03ld gives S007 for 7
// and S1000 for 1000.
CString ManifestNumber(const char16_t* format, int n)
{
    CString text;
    text.Format(format, static_cast<long>(n));
    return text;
}

// Members are initialised in the order the class declares them, so m_file exists before
// XmlDeclaration reads it to start out. Keep m_file declared ahead of out.
ManifestFrame::ManifestFrame(CTovrin1Doc& doc, const char16_t* scormTypeAttribute)
    : m_doc(doc), m_scormType(scormTypeAttribute), m_file(XmlPackageFile(u"imsmanifest.xml", doc.iXmlEnc)),
      v(CollectPackageValues(doc)), out(XmlDeclaration(m_file))
{
}

void ManifestFrame::OpenManifest(const char16_t* version, std::initializer_list<XmlAttr> declarations,
                                 std::initializer_list<SchemaPlace> schemas)
{
    std::vector<XmlAttr> attrs{{u"identifier", v.identifier}, {u"version", version}};
    attrs.insert(attrs.end(), declarations);
    CString location;
    // Builds the space-separated list of namespace and file pairs that xsi:schemaLocation takes.
    // Places a with a.xsd and b with b.xsd give "a a.xsd b b.xsd", with no leading space.
    for (const SchemaPlace& place : schemas)
        location += (location.IsEmpty() ? CString() : CString(u" ")) + place.ns + u" " + place.file;
    attrs.push_back({u"xsi:schemaLocation", location});
    out.Open(u"manifest", attrs);
}

void ManifestFrame::OpenOrganization()
{
    // The default attribute refers to the organization by identifier, so both TOC1 values must
    // change together.
    out.Open(u"organizations", {{u"default", u"TOC1"}});
    out.Open(u"organization", {{u"identifier", u"TOC1"}, {u"structure", u"hierarchical"}});
    out.Leaf(u"title", v.title);
}

void ManifestFrame::CloseOrganization()
{
    out.Close(u"organization");
    out.Close(u"organizations");
}

void ManifestFrame::OpenLmsItem(const PackageUnit& unit)
{
    const CString id = ManifestNumber(u"S%03ld", unit.number);
    // Unit 3 becomes item S003 pointing at R_S003, so the form must give that unit's resource the
    // same identifier. The item is left open for its title and records.
    const CString ref = ManifestNumber(u"R_S%03ld", unit.number);
    if (v.launchParam.IsEmpty())
        out.Open(u"item", {{u"identifier", id}, {u"isvisible", u"true"}, {u"identifierref", ref}});
    else
        out.Open(u"item", {{u"identifier", id}, {u"isvisible", u"true"}, {u"identifierref", ref},
                           {u"parameters", v.launchParam}});
}

void ManifestFrame::OpenResources()
{
    out.Open(u"resources");
}

void ManifestFrame::OpenResource(const CString& id, const char16_t* scormType, const CString& href)
{
    // With no attribute name the scormType argument is ignored, which lets the shared methods pass
    // "asset" in every form. The caller closes the resource.
    if (!m_scormType && href.IsEmpty())
        out.Open(u"resource", {{u"identifier", id}, {u"type", u"webcontent"}});
    else if (!m_scormType)
        out.Open(u"resource", {{u"identifier", id}, {u"type", u"webcontent"}, {u"href", href}});
    else if (href.IsEmpty())
        out.Open(u"resource", {{u"identifier", id}, {u"type", u"webcontent"}, {m_scormType, scormType}});
    else
        out.Open(u"resource",
                 {{u"identifier", id}, {u"type", u"webcontent"}, {m_scormType, scormType}, {u"href", href}});
}

void ManifestFrame::GraphicsResource()
{
    OpenResource(u"graphics", u"asset");
    for (const CString& graphic : v.graphicsFiles)
        out.Empty(u"file", {{u"href", graphic}});
    out.Close(u"resource");
}

void ManifestFrame::AssetResources(AssetForm form, const std::function<void(const MediaAsset&)>& record)
{
    for (const MediaAsset& asset : CollectMediaAssets(m_doc, form)) {
        OpenResource(asset.id, u"asset", asset.path);
        // Runs inside the open resource and ahead of its file entry, so the callback must close
        // every element it opens.
        record(asset);
        out.Empty(u"file", {{u"href", asset.path}});
        out.Close(u"resource");
    }
}

void ManifestFrame::ExtrasResource(const std::function<void()>& record)
{
    OpenResource(u"extras", u"asset");
    record();
    for (const CString& page : v.extrasFiles)
        out.Empty(u"file", {{u"href", page}});
    out.Close(u"resource");
}

void ManifestFrame::CloseUnitResource(const std::vector<CString>& files, bool dependencies)
{
    for (const CString& name : files)
        out.Empty(u"file", {{u"href", name}});
    // These references name the identifiers given in GraphicsResource and ExtrasResource. The
    // extras one depends on there being extra pages.
    if (dependencies) {
        out.Empty(u"dependency", {{u"identifierref", u"graphics"}});
        if (!v.extrasFiles.empty())
            out.Empty(u"dependency", {{u"identifierref", u"extras"}});
    }
    out.Close(u"resource");
}

int ManifestFrame::Finish(const std::vector<CString>& schemas)
{
    out.Close(u"resources");
    out.Close(u"manifest");
    // The text is taken only after both closing tags, so the file holds the complete document.
    m_file.text = out.Text();
    if (WritePackageFiles({m_file}) < 0)
        return -1;
    CopySchemaFiles(m_doc, schemas);
    return 0;
}
