// matrix_stack.cpp - a matrix stack over caller memory.
#include "core_internal.h"

extern "C" {

void kxInitMatrixStack(KXS_MATRIX_STACK *stack, KXS_MATRIX *memory, Sint32 capacity)
{
    stack->capacity = capacity;
    stack->depth = 0;
    stack->first = memory;
    stack->top = memory;
    kxMakeUnitMatrix(memory);
}

KXS_MATRIX *kxGetMatrixStackTop(KXS_MATRIX_STACK *stack)
{
    return stack->top;
}

void kxSetMatrixStackTop(KXS_MATRIX_STACK *stack, const KXS_MATRIX *m)
{
    kxCopyMatrix(stack->top, m);
}

Sint32 kxPushMatrixStack(KXS_MATRIX_STACK *stack, const KXS_MATRIX *m)
{
    if (stack->depth + 1 >= stack->capacity) return 0;
    KXS_MATRIX *old = stack->top;
    ++stack->top;
    ++stack->depth;
    kxCopyMatrix(stack->top, m ? m : old);
    return 1;
}

void kxPopMatrixStack(KXS_MATRIX_STACK *stack)
{
    if (stack->depth <= 0) return;
    --stack->top;
    --stack->depth;
}

}  // extern "C"
