// The scaffolding of a table of cases: each case is a struct whose first
// field, Name, names it in the test's name and in what a failure prints.
#ifndef TESTS_CASES_H
#define TESTS_CASES_H

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Prints a case of Type by its name (gtest finds it beside the type).
#define NAME_CASES(Type)                                                                                               \
    [[maybe_unused]] void PrintTo(const Type &C, std::ostream *Os)                                                     \
    {                                                                                                                  \
        *Os << C.Name;                                                                                                 \
    }

// The test name of a case: INSTANTIATE_TEST_SUITE_P(All, Suite, Values(...), CaseName<Type>).
template <typename Type> std::string CaseName(const testing::TestParamInfo<Type> &Info)
{
    return Info.param.Name;
}

#endif
