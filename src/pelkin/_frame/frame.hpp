// Everything a module needs from the shared frame.
#pragma once
#include "ref.hpp"
#include "convert.hpp"
#include "file.hpp"
#include "function.hpp"
#include "module.hpp"
#include "args.hpp"
#include "property.hpp"
#include "object.hpp"
#include "dispatch.hpp"
#include "pickle.hpp"
