// Every node class of the formatter.
#ifndef KAZEL_NODES_H
#define KAZEL_NODES_H

#include "node.h"
#include "glyphnode.h"
#include "word_node.h"
#include "dbreak.h"
#include "motion.h"
#include "space.h"
#include "wrapper.h"
#include "special.h"
#include "composite.h"

#endif
