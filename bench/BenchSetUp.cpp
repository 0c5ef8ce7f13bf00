#include "bench/BenchSetUp.h"

#include "bench/BenchFiles.h"
#include "platform/core/Resources.h"

#include <utility>

void LoadBenchResources()
{
    if (!ResourceModule::Current().IsLoaded())
        ResourceModule::Current().LoadDefault();
    if (!ResourceModule::Current().IsLoaded())
        throw BenchError("the resource module cannot be loaded");
}

MessageBoxCollector::MessageBoxCollector()
    : m_previous(SetMessageBoxHandler([this](const CString& text, UINT type, UINT) {
          ++m_count;
          m_last = text.ToUtf8();
          ++m_texts[m_last];
          return DefaultMessageBoxResult(type);
      }))
{
}

MessageBoxCollector::~MessageBoxCollector() { SetMessageBoxHandler(std::move(m_previous)); }
