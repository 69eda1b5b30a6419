// The host's object model as the sizing module uses it: the project with its
// process streams and design criteria, the stream and configuration objects,
// the parameter-list pair, strings and value-text slots.
//
// Behind the classes stands a small in-memory project. A host program fills a
// CvxProject with streams (by name and class code, each with property values
// and units texts), design criteria (by category and name), the configuration
// object's validity and the metric flag, and hands it to the module.
#pragma once

#include "host/cvx_lists.h"
#include "host/host_api.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

class CvxProject;

// Objects allocated from the host's memory pool. operator new takes the size
// and a pool number (the module passes 0); the virtual destructor of every
// derived class frees through the matching operator delete. operator new
// never throws: when the pool is exhausted it gives null, and the new
// expression then gives null without running the constructor.
class CVX_HOST_API CvxBaseMem {
public:
    static void* operator new(std::size_t size, int pool) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int pool) noexcept;  // used only when a constructor fails
    virtual ~CvxBaseMem();
};

// Validity test shared by project, stream and configuration objects.
class CVX_HOST_API CvxBase : public CvxBaseMem {
public:
    virtual int IsValid() const;  // nonzero: usable
};

class CVX_HOST_API CvxBaseObject : public CvxBase {};
class CVX_HOST_API CvxValueObject : public CvxBaseObject {};
class CVX_HOST_API CvxObject : public CvxValueObject {};
class CVX_HOST_API CvxItemObject : public CvxObject {};
class CVX_HOST_API CvxLineBase : public CvxItemObject {};

// One property value of a stream as the project stores it.
struct CvxPropertyValue {
    double value = 0.0;
    std::string units;
};

// The project: streams, design criteria, units system and configuration.
class CVX_HOST_API CvxProject : public CvxBase {
public:
    CvxProject();
    ~CvxProject() override;

    int IsValid() const override;
    virtual const char* FirstUnitsKey() const;   // the units system: "METRIC" or "ENGLISH"
    virtual const char* SecondUnitsKey() const;  // the units set within the system: "DEFAULT"

    // Setting up the in-memory project (host programs and tests).
    void SetValid(bool valid);
    void SetMetric(bool metric);
    void SetConfigurationValid(bool valid);
    void AddStream(const char* name, unsigned classCode);
    // Adds the stream too when the project does not have it yet.
    void SetStreamProperty(const char* name, unsigned classCode, const char* property, double value,
                           const char* units);
    void SetCriterion(const char* category, const char* name, double value, const char* units);

    // Lookups behind the host objects.
    bool HasStream(const char* name, unsigned classCode) const;
    const CvxPropertyValue* FindStreamProperty(const char* name, unsigned classCode, const char* property) const;
    const CvxPropertyValue* FindCriterion(const char* category, const char* name) const;
    bool ConfigurationValid() const;

private:
    using StreamKey = std::pair<std::string, unsigned>;
    using CriterionKey = std::pair<std::string, std::string>;

    // Orders the keys of two parts, a text and a second part, as std::pair
    // does, for a stored key and a looked-up one of views alike, so that a
    // lookup builds no string.
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const int order = std::string_view(a.first).compare(std::string_view(b.first));
            return order != 0 ? order < 0 : a.second < b.second;
        }
    };
    using Properties = std::map<std::string, CvxPropertyValue, std::less<>>;

    bool valid_ = true;
    bool metric_ = false;
    bool configurationValid_ = true;
    std::map<StreamKey, Properties, KeyLess> streams_;
    std::map<CriterionKey, CvxPropertyValue, KeyLess> criteria_;
};

// Services of the host's hub library.
class CVX_HOST_API CvxHubLib {
public:
    // Writes `metric`: nonzero when the units keys name a metric project.
    static int GetProjectUnits(const char* firstKey, const char* secondKey, int& metric);
};

// A process stream of the project, known under a name and a class code.
class CVX_HOST_API CvxStream : public CvxLineBase {
public:
    CvxStream(const char* name, unsigned classCode, CvxProject& project, int flags);  // null name: no stream
    ~CvxStream() override;
    CvxStream(const CvxStream&) = delete;
    CvxStream& operator=(const CvxStream&) = delete;

    int IsValid() const override;  // nonzero when the project has this stream under this code

    // Nonzero when the property has a value: `value` then holds the number and
    // `units` (a 256-character buffer) its units text. A units text that does
    // not fit in 255 characters cannot be handed over: the property then
    // reports no value and `units` is left empty. On 0 `value` is untouched
    // and `units` empty.
    int GetValueWithInheritance(const char* property, double& value, char* units, int* reserved);

private:
    std::string name_;
    unsigned classCode_;
    const CvxProject& project_;
    bool nameGiven_ = false;
};

// The project's configuration object (class code 2105 for the design
// criteria). While a valid one is alive, the criteria functions of the host's
// utility library, called on the thread that made it, read the design
// criteria of its project; of several on one thread, the newest. Other
// threads do not see it, so calls on different threads and projects may run
// at the same time. Valid only when the project is valid, its configuration
// is valid and the class code is 2105. Configurations may end in any order,
// each on the thread that made it.
class CVX_HOST_API CvxProjectConfig : public CvxBase {
public:
    CvxProjectConfig(CvxProject& project, unsigned classCode, const char* name, int flags);
    ~CvxProjectConfig() override;
    CvxProjectConfig(const CvxProjectConfig&) = delete;
    CvxProjectConfig& operator=(const CvxProjectConfig&) = delete;

    int IsValid() const override;
    const CvxProject& Project() const;

private:
    const CvxProject& project_;
    bool valid_;
    CvxProjectConfig* previous_;  // the valid configuration that was live on this thread before this one
};

// A text owned by the host library.
class CVX_HOST_API CvxString {
public:
    explicit CvxString(const char* text = nullptr);  // null: empty
    CvxString(const CvxString& other);
    CvxString& operator=(const CvxString& other);
    ~CvxString();

    CvxString& operator=(const char* text);  // null: empty
    const char* Text() const;
    void Empty();

private:
    std::string text_;
};

// Two lists paired position by position: names and value texts.
class CVX_HOST_API CvxStrListPair {
public:
    CvxStrListPair(CStrList& names, CStrList& values);
    ~CvxStrListPair();
    CvxStrListPair(const CvxStrListPair&) = delete;
    CvxStrListPair& operator=(const CvxStrListPair&) = delete;

    // Puts the value text of the first entry whose name equals `key` exactly
    // into `value`; a missing key leaves `value` as it was. Nonzero when found.
    int GetValue(const char* key, CvxString& value, void* reserved) const;

private:
    const CStrList& names_;
    const CStrList& values_;
};

enum VX_SLOT_TYPE { VX_SLOT_TYPE_VALUE = 0 };

// One parsed value text. The grammar: surrounding white space is ignored; an
// empty text is not valid; a text that starts with a decimal number (sign,
// digits, point, exponent; also nan and inf) is a number, and what follows it
// after white space or a line break, trimmed, is its units text; any other
// non-empty text is valid but holds no number. Parsing never depends on the
// process locale.
class CVX_HOST_API CvxSlot {
public:
    CvxSlot(const char* text, VX_SLOT_TYPE type);
    CvxSlot(const CvxSlot&) = delete;
    CvxSlot& operator=(const CvxSlot&) = delete;
    ~CvxSlot();

    int IsValid() const;
    int IsNumber() const;
    double Number() const;
    int HasUnits() const;
    const char* Units() const;  // the units text, possibly longer than 255 characters

private:
    bool valid_ = false;
    bool number_ = false;
    double value_ = 0.0;
    std::string units_;
};
