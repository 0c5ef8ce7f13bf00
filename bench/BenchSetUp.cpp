/*
 * Gives a benchmark its surroundings: a main wrapper that turns exceptions into exit code 1, the
 * loading of resources, and a collector that answers message boxes itself.
 */
#include "bench/BenchSetUp.h"

#include "bench/BenchFiles.h"
#include "platform/core/Resources.h"
#include "publish/InstallPackageWriters.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

int BenchMain(const char* name, const std::function<int()>& run, bool offscreen)
{
    // This must precede run, because Qt reads the variable when its application object is created.
    if (offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

void LoadBenchResources()
{
    InstallPackageWriters();
    if (!ResourceModule::Current().IsLoaded())
        ResourceModule::Current().LoadDefault();
    if (!ResourceModule::Current().IsLoaded())
        throw BenchError("the resource module cannot be loaded");
}

// The handler captures this object, so it must stay in place until the destructor puts the
// previous handler back.
MessageBoxCollector::MessageBoxCollector()
    : m_previous(SetMessageBoxHandler([this](const CString& text, UINT type, UINT) {
          ++m_count;
          m_last = text.ToUtf8();
          ++m_texts[m_last];
          return DefaultMessageBoxResult(type);
      }))
{
}

// Nested collectors must go in reverse order, or an outdated handler is restored.
MessageBoxCollector::~MessageBoxCollector() { SetMessageBoxHandler(std::move(m_previous)); }
